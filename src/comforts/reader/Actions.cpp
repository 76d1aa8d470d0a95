// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "comforts/reader/Actions.h"

#include "comforts/reader/Context.h"
#include "game/Form.h"
#include "game/extras/Rooms.h"

#include <QLocale>

namespace teien::comforts {

namespace {
// Builds one table of actions and runs its entries for keys and menu choices. makeTable fills it
// once with lambdas that hold the Context by reference and read its state when called, so the
// table needs no refreshing. Input::key passes a key to press one stage at a time, and the first
// entry that matches acts. menu() turns the captioned entries into what can be shown at that
// moment, and choose takes an entry's id back. Languages are not in the table: menu() adds them
// under ids that start with "language:", and choose handles that prefix itself.
bool sameKey(const KeyName& a, const KeyName& b) {
    return a.key == b.key && a.ctrl == b.ctrl && a.alt == b.alt && a.shift == b.shift;
}

// Spellings are parsed afresh at each call, and one that does not parse matches nothing. The
// modifiers must agree too, so plain C does not set off "Shift+C".
bool hasKey(const Action& a, const KeyName& key) {
    for (const std::string& k : a.keys)
        if (const auto parsed = parseKeyName(k); parsed && sameKey(*parsed, key)) return true;
    return false;
}

// The order of the entries counts twice: menu() lists them as they stand, and press takes the
// first match, so of two entries with the same key and stage the later acts only while the earlier
// one's keyWhen fails.
std::vector<Action> makeTable(Context& c) {
    // Lambdas below capture w by reference although it is a local name; that binds them to the
    // Form itself, so they still hold after makeTable has returned.
    Form& w = c.w;
    // The keys that save, load or go back close the backlog first.
    const auto shut = [&c] {
        // BacklogView::close stops speech even when the backlog is already shut, so without this
        // test a save key would silence a page being read aloud.
        if (c.backlog.isOpen()) c.backlog.close();
    };
    // Gives an entry with no id or caption yet. The lambdas copy f, as the parameter is gone by
    // the time they run. They compare the setting with their own f, so at most one fit entry is
    // ticked.
    const auto fit = [&c](Fit f) {
        return Action{.chosen =
                          [&c, f] {
                              // changeSettings compares what it is given with the live settings,
                              // so the change is made on a copy.
                              Settings s = c.settings;
                              s.fullscreenFit = f;
                              c.changeSettings(s);
                          },
                      // The setting as it is, auto included: what auto picks shows in fullscreen.
                      .checked = [&c, f] { return c.settings.fullscreenFit == f; }};
    };
    // The caption is kept as a bare pointer, so it has to outlive the table, as the string
    // literals passed here do.
    const auto named = [](Action a, const char* id, const char* caption) {
        a.id = id;
        a.caption = caption;
        return a;
    };
    // The menu's entries first, in its order.
    std::vector<Action> t = {
        {.id = "backlog",
         .caption = "Backlog",
         .keys = {"PageUp"},
         .pressed = [&c] { c.backlog.open(); },
         .chosen = [&c] { c.backlog.toggle(); },
         .checked = [&c] { return c.backlog.isOpen(); },
         .enabled = [&c] { return c.inStory() && c.backlog.log().size() > 1; }},
        {.id = "skip",
         .caption = "Skip",
         .keys = {"Tab"},
         .chosen = [&c] { c.modes.toggleSkip(); },
         .checked = [&c] { return c.modes.skipping(); },
         .enabled = [&c] { return c.inStory(); }},
        {.id = "skip-unread",
         .caption = "Skip unread text",
         .chosen =
             [&c] {
                 // The live setting can be flipped in place: changeSettings adds only steps for
                 // fullscreen and reading aloud, and settingsUpdated(true) already hands the
                 // settings to the host.
                 c.settings.skipUnread = !c.settings.skipUnread;
                 c.settingsUpdated(true);
             },
         .checked = [&c] { return c.settings.skipUnread; }},
        {.id = "auto",
         .caption = "Auto",
         .keys = {"A"},
         .chosen = [&c] { c.modes.setAuto(!c.modes.autoOn(), StopReason::Input); },
         .checked = [&c] { return c.modes.autoOn(); },
         .enabled = [&c] { return c.inStory(); }},
        {.id = "hide",
         .caption = "Hide text",
         .keys = {"H"},
         .pressed = [&c] { c.overlay.setHidden(true); },
         .chosen = [&c] { c.overlay.setHidden(!c.overlay.hidden()); },
         .checked = [&c] { return c.overlay.hidden(); },
         .enabled = [&c] { return c.inStory(); }},
        {.id = "fullscreen",
         .caption = "Fullscreen",
         .keys = {"F11", "Alt+Return", "Alt+Enter"},
         .stage = KeyStage::Window,
         .chosen = [&c] { c.toggleFullscreen(); },
         .checked = [&c] { return c.settings.fullscreen; }},
        named(fit(Fit::Auto), "fit-auto", "Fit: as the screen suits"),
        named(fit(Fit::Whole), "fit-whole", "Fit: whole scale"),
        named(fit(Fit::Smooth), "fit-smooth", "Fit: fill smoothly"),
        named(fit(Fit::Sharp), "fit-sharp", "Fit: sharp fill"),
        {.id = "volume", .caption = "Volume…", .chosen = [&c] { c.host.showVolume(); }},
        {.id = "settings",
         .caption = "Settings…",
         .keys = {"Ctrl+Comma"},
         .stage = KeyStage::Early,
         .pressed =
             [&c] {
                 // Input::key tries Early keys before it ends skip and auto, so this key ends them
                 // itself; they would otherwise still be on behind the settings.
                 c.modes.stopModes();
                 c.w.trace("settings");
                 c.host.showSettings();
             },
         .chosen = [&c] { c.host.showSettings(); }},
        {.id = "click-advance",
         .caption = "Click to read on",
         .chosen =
             [&c] {
                 c.settings.clickAdvances = !c.settings.clickAdvances;
                 c.settingsUpdated(true);
             },
         .checked = [&c] { return c.settings.clickAdvances; }},
        {.id = "read-aloud",
         .caption = "Read aloud",
         .keys = {"V"},
         .stage = KeyStage::Early,
         .chosen = [&c] { c.outputs.toggleReadAloud(); },
         .checked = [&c] { return c.settings.readAloud; }},
        {.id = "copy",
         .caption = "Copy text",
         .keys = {"Shift+C", "Ctrl+C"},
         .stage = KeyStage::Early,
         .chosen = [&c] { c.outputs.copyText(); },
         .enabled = [&c] { return !c.outputs.shownText().empty(); }},
        {.id = "back",
         .caption = "Back a page",
         .keys = {"Backspace"},
         .stage = KeyStage::Early,
         .pressed =
             [&c, shut] {
                 shut();
                 c.going.back();
             },
         .chosen = [&c] { c.going.back(); },
         .enabled = [&c] { return c.inStory() && c.going.backCount() > 0; }},
        {.id = "quick-save",
         .caption = "Quick save",
         .keys = {"F5"},
         .stage = KeyStage::Early,
         .pressed =
             [&c, shut] {
                 shut();
                 c.going.quickSave();
             },
         .chosen = [&c] { c.going.quickSave(); },
         .enabled = [&c] { return c.going.canQuickSave(); }},
        {.id = "quick-load",
         .caption = "Quick load",
         .keys = {"F9"},
         .stage = KeyStage::Early,
         .pressed =
             [&c, shut] {
                 shut();
                 c.going.loadSave("quick");
             },
         .chosen = [&c] { c.going.loadSave("quick"); },
         .enabled = [&c] { return c.going.saveFolder().exists("quick"); }},
        {.id = "continue",
         .caption = "Continue",
         .keys = {"C"},
         .stage = KeyStage::Early,
         .keyWhen = [&c] { return c.titleShown(); },
         .chosen = [&c] { c.going.continueStory(); },
         .enabled = [&c] { return !c.going.saveFolder().newestAuto().empty(); }},
        {.id = "saves",
         .caption = "Saves…",
         .keys = {"F2"},
         .stage = KeyStage::Early,
         .pressed =
             [&c, shut] {
                 shut();
                 c.modes.stopModes();
                 c.w.trace("saves");
                 c.host.showSaves();
             },
         .chosen =
             [&c] {
                 c.w.trace("saves");
                 c.host.showSaves();
             }},
        {.id = "lookup",
         .caption = "Look up a word",
         .keys = {"L"},
         .stage = KeyStage::Early,
         .keyWhen = [&c] { return c.inStory(); },
         .chosen = [&c] { c.lookUp.enter(); },
         .enabled = [&c] { return c.inStory(); }},
        {.id = "card",
         .caption = "Keep as a card",
         .keys = {"K"},
         .stage = KeyStage::Early,
         .keyWhen = [&c] { return c.lookUp.shown().has_value(); },
         .chosen = [&c] { c.lookUp.keepCard(); },
         .offered = [&c] { return c.lookUp.shown().has_value(); }},
        {.id = "readings",
         .caption = "Readings over kanji",
         .chosen =
             [&c] {
                 c.settings.readings = !c.settings.readings;
                 c.settingsUpdated(true);
             },
         .checked = [&c] { return c.settings.readings; }},
        // A replay can be left before its end, where the end would go.
        {.id = "leave-replay",
         .caption = "Leave the replay",
         .chosen =
             [&c, &w] {
                 // choose does not ask offered again, and the game may have moved on since the
                 // menu was built, so the conditions are tested once more here.
                 if (c.busy() || !c.inStory() || w.st.SceneMode != True) return;
                 c.modes.stopModes();
                 // A transition under way would go on drawing over the list.
                 c.story.finishTransitions();
                 w.trace("leave replay");
                 w.dispatch([&w] { LeaveReplay(w); });
             },
         .offered = [&c, &w] { return c.inStory() && w.st.SceneMode == True; }},
    };
    // Keys the menu does not show.
    const auto comfortMenu = [&c] {
        c.w.trace("comfort menu");
        c.host.showComfortMenu();
    };
    // With no caption these are passed over by menu() and refused by choose. Their ids still
    // matter: Input::key asks isKeyOf for "read-on" and "menu" to tell which keys only end a
    // running mode.
    const std::vector<Action> keysOnly = {
        {.id = "original",
         .keys = {"T"},
         .stage = KeyStage::Early,
         .pressed = [&c] { c.language.toggleOriginal(); }},
        {.id = "screenshot",
         .keys = {"F12"},
         .stage = KeyStage::Early,
         .pressed = [&c] { c.outputs.screenshot(); }},
        {.id = "comfort-menu",
         .keys = {"Menu"},
         .stage = KeyStage::Early,
         .pressed =
             [&c, comfortMenu] {
                 // Escape shares comfortMenu without this step. It is a Story key, and Input::key
                 // has dealt with a running mode before it tries that stage.
                 c.modes.stopModes();
                 comfortMenu();
             }},
        {.id = "menu-bar",
         .keys = {"F10"},
         .stage = KeyStage::Early,
         .pressed =
             [&c] {
                 c.modes.stopModes();
                 c.w.trace("menu bar");
                 c.host.showMenuBar();
             }},
        {.id = "read-on",
         .keys = {"Return", "Enter", "Space"},
         .pressed =
             [&c] {
                 // A focus below 0 means no choice is marked, and the key then reads on. Focus
                 // counts from 0 as pick does, so focus 1 picks what the key 2 picks.
                 if (c.choiceShown() && c.overlay.focus() >= 0)
                     c.story.pick(c.overlay.focus());
                 else
                     c.story.readOn();
             }},
        {.id = "focus-up",
         .keys = {"Up"},
         .pressed =
             [&c] {
                 if (c.choiceShown())
                     c.overlay.moveFocus(-1);
                 else
                     c.backlog.open();
             }},
        {.id = "focus-down",
         .keys = {"Down"},
         .pressed =
             [&c] {
                 // With no choice up this does nothing, yet press still reports the key as used.
                 if (c.choiceShown()) c.overlay.moveFocus(1);
             }},
        {.id = "pick-1", .keys = {"1"}, .pressed = [&c] { c.story.pick(0); }},
        {.id = "pick-2", .keys = {"2"}, .pressed = [&c] { c.story.pick(1); }},
        {.id = "menu", .keys = {"Escape"}, .pressed = comfortMenu},
    };
    t.insert(t.end(), keysOnly.begin(), keysOnly.end());
    // The test keeps front() off an empty list, which would be undefined behaviour; entries
    // without keys, such as "volume", keep an empty shownKey. "backlog" gets "PgUp" here, and
    // "fullscreen" gets "F11", the first of its three.
    for (Action& a : t)
        if (!a.keys.empty()) a.shownKey = ShownKey(a.keys.front());
    return t;
}
} // namespace

// Only these two whole spellings are rewritten; a combination such as "Shift+PageUp" would come
// back unchanged.
std::string ShownKey(const std::string& key) {
    if (key == "PageUp") return "PgUp";
    if (key == "Ctrl+Comma") return "Ctrl+,";
    return key;
}

// This runs while the Context is still being built. It works because makeTable reads only c.w,
// which is set before the parts, and leaves the rest to lambdas called later.
Actions::Actions(Context& c) : c_(c), table_(makeTable(c)) {}

// The pointer leads into table_, which does not change after construction, so it holds as long as
// this object does. An unknown id gives null.
const Action* Actions::find(const std::string& id) const {
    for (const Action& a : table_)
        if (a.id == id) return &a;
    return nullptr;
}

bool Actions::press(const KeyName& key, KeyStage stage) {
    for (const Action& a : table_) {
        // A failing keyWhen lets the search go on, so C away from the title falls through. enabled
        // is not asked: Backspace on the first page still reaches back(), which answers with a
        // notice.
        if (a.stage != stage || !hasKey(a, key) || (a.keyWhen && !a.keyWhen())) continue;
        (a.pressed ? a.pressed : a.chosen)();
        return true;
    }
    return false;
}

// Stage and keyWhen play no part, so Input::key can recognise the skip and auto keys before their
// own stage is tried.
bool Actions::isKeyOf(const std::string& id, const KeyName& key) const {
    const Action* a = find(id);
    return a && hasKey(*a, key);
}

std::vector<MenuEntry> Actions::menu() const {
    std::vector<MenuEntry> entries;
    for (const Action& a : table_) {
        // A failing offered leaves the entry out, while a failing enabled only clears a flag on
        // it: "Keep as a card" disappears, "Quick load" stays listed.
        if (!a.caption || (a.offered && !a.offered())) continue;
        // The key is shown only while it would work, so "Continue" has its C on the title alone.
        // The entry points into shownKey, which must therefore stay unchanged.
        const bool keyNow = !a.keyWhen || a.keyWhen();
        // checked is used twice, for whether the entry can be ticked and whether it is now. The &&
        // matters, as calling an empty std::function throws.
        entries.push_back({a.id,
                           a.caption,
                           keyNow ? a.shownKey.c_str() : "",
                           bool(a.checked),
                           a.checked && a.checked(),
                           !a.enabled || a.enabled(),
                           {},
                           nullptr});
    }
    const auto& packs = c_.language.packs();
    if (packs.empty()) return entries;
    // An empty language means the original text, whose entry has the bare id "language:" and is
    // ticked in that case.
    const std::string& language = c_.language.language();
    // The languages go in a submenu of their own, each under its own name.
    entries.push_back(
        {"language:", "Language", "", true, language.empty(), true, "原文 / Original", "Language"});
    for (const translation::PackPlace& p : packs) {
        // QLocale falls back to the C locale for a name it does not know, and the pack's own code
        // is then shown alone. A known one such as "de" becomes "German (de)".
        const QLocale locale(QString::fromStdString(p.language));
        const std::string name = locale.language() == QLocale::C
                                     ? p.language
                                     : QLocale::languageToString(locale.language()).toStdString() +
                                           " (" + p.language + ")";
        entries.push_back({"language:" + p.language, "Language", "", true, language == p.language,
                           true, name, "Language"});
    }
    return entries;
}

void Actions::choose(const std::string& id) {
    if (c_.w.ended()) return;
    // This has to come before find, which knows no language ids. The prefix is 9 characters long,
    // so "language:de" leaves "de" and "language:" leaves an empty string, the original.
    if (id.rfind("language:", 0) == 0) {
        c_.language.setLanguage(id.substr(9), true);
        return;
    }
    const Action* a = find(id);
    // Actions that are only keys cannot be chosen by id, so "screenshot" does nothing here.
    if (!a || !a->caption) return;
    (a->chosen ? a->chosen : a->pressed)();
}

} // namespace teien::comforts
