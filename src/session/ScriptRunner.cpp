// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ScriptRunner.h"

#include "comforts/KeyName.h"
#include "game/AboutForm.h"
#include "game/VersionMenu.h"
#include "game/screens/Startup.h"
#include "learner/Lookup.h"
#include "platform/Render.h"

#include <QBuffer>
#include <QString>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace teien {

namespace {

// The names a script may use for gamepad buttons, matched with case. They are checked while the
// script is parsed, so a misspelt one stops it before the first step.
const std::set<std::string> kPadButtons = {"A",
                                           "B",
                                           "X",
                                           "Y",
                                           "Start",
                                           "Back",
                                           "LeftShoulder",
                                           "RightShoulder",
                                           "DpadUp",
                                           "DpadDown",
                                           "DpadLeft",
                                           "DpadRight",
                                           "LeftStick",
                                           "RightStick"};

// Splits a step into words; a word in double quotes may hold blanks and \" \\ \n \r escapes.
std::vector<std::string> words(const std::string& line, int lineNo) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) break;
        std::string w;
        // A quote opens a quoted word only at the word's start, and its closing quote ends the
        // word: "a"b gives the two words a and b. An empty pair gives an empty word, which is how
        // a step can name an empty value.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && line[i] == '"') {
                    // The backslash is kept. expect compares its value with the output of
                    // escapeValue(), not with the raw text.
                    w += "\\\"";
                    ++i;
                } else {
                    w += c;
                }
            }
            // Thrown messages begin with the script's line number, as those of parseScript() do.
            if (!closed) throw std::runtime_error(std::to_string(lineNo) + ": unclosed quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}

// A control of the main window or of the version dialog ("frmAbout.cmdOK").
Control* anyControl(Form& w, const std::string& name) {
    // The main window is searched first, so its control wins over one of the same name in the
    // dialog.
    Control* c = w.control(name);
    return c ? c : w.frmAbout.control(name);
}

// At most nine digits, so the runner's conversions never overflow and throw.
bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    // Refuses a lone "-" as well as ten digits or more; "-5" and "999999999" pass, and both fit an
    // int.
    if (i >= s.size() || s.size() - i > 9) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The pointer stays valid for the whole run, as it points into the static table of verbs(). Null
// for an unknown name.
const ScriptRunner::Verb* findVerb(const std::string& name) {
    for (const ScriptRunner::Verb& v : ScriptRunner::verbs())
        if (name == v.name) return &v;
    return nullptr;
}

// The checks that verbs share.
std::string pointAt(const ScriptStep& s) {
    const auto& a = s.args;
    // The clicking verbs also take a control's name, while move and point need coordinates: "click
    // 10 20" passes, "move 10" gives "move takes X Y". A single word is not looked up here, as no
    // window need exist yet; pointer() does that when the step runs.
    const bool named = s.verb != "move" && s.verb != "point";
    if ((a.size() == 1 && named) || (a.size() == 2 && isNumber(a[0]) && isNumber(a[1]))) return "";
    return s.verb + " takes X Y" + (named ? " or a control name" : "");
}

// Like the other checks, returns an empty string when the arguments are right and otherwise the
// complaint to show.
std::string nothing(const ScriptStep& s) {
    return s.args.empty() ? "" : s.verb + " takes nothing";
}

std::string oneKey(const ScriptStep& s) {
    return s.args.size() == 1 && comforts::parseKeyName(s.args[0]) ? "" : "unknown key";
}

std::string onePadButton(const ScriptStep& s) {
    return s.args.size() == 1 && kPadButtons.count(s.args[0]) ? "" : "unknown gamepad button";
}

} // namespace

// The single list of what a script can do. Each entry has a name, a check that parseScript()
// applies to the arguments, and the action run() performs. An action returns -1 to go on with the
// next step; zero or more ends the run with that status. Actions may index and convert their
// arguments freely because the check came first, so a new verb's check must cover all its action
// uses.
const std::vector<ScriptRunner::Verb>& ScriptRunner::verbs() {
    using Step = const ScriptStep&;
    static const std::vector<Verb> table = {
        {"wait",
         [](Step s) -> std::string {
             const auto& a = s.args;
             // isNumber() refuses an empty word, so the look at the first character is in range. A
             // negative wait is refused, as the script's clock does not run backwards.
             return a.size() == 1 && isNumber(a[0]) && a[0][0] != '-' ? "" : "wait takes MS";
         },
         [](ScriptRunner& r, Step s) {
             r.advance(std::stoll(s.args[0]));
             return -1;
         }},
        {"click", pointAt,
         [](ScriptRunner& r, Step s) {
             Form& w = r.window();
             // The dialog is a window of its own: its controls are clicked by name.
             if (Control* c = s.args.size() == 1 ? w.frmAbout.control(s.args[0]) : nullptr) {
                 w.dispatch([&] { AboutClick(w, *c); });
                 return -1;
             }
             return r.pointer(s);
         }},
        {"move", pointAt, [](ScriptRunner& r, Step s) { return r.pointer(s); }},
        {"point", pointAt, [](ScriptRunner& r, Step s) { return r.pointer(s); }},
        {"menu",
         [](Step s) -> std::string { return s.args.size() == 1 ? "" : "menu takes one path"; },
         [](ScriptRunner& r, Step s) {
             MenuItem* m = r.window().menuItem(s.args[0]);
             // A missing menu shows only now: the check counts arguments and has no window to
             // search.
             if (!m) return r.scriptError(s, "no menu \"" + s.args[0] + "\"");
             r.window().chooseMenu(*m);
             return -1;
         }},
        {"close", nothing,
         [](ScriptRunner& r, Step) {
             r.window().closeBox();
             return -1;
         }},
        {"key", oneKey,
         [](ScriptRunner& r, Step s) {
             r.reader().key(s.args[0]);
             return -1;
         }},
        {"keydown", oneKey,
         [](ScriptRunner& r, Step s) {
             r.reader().keyDown(s.args[0]);
             return -1;
         }},
        {"keyup", oneKey,
         [](ScriptRunner& r, Step s) {
             r.reader().keyUp(s.args[0]);
             return -1;
         }},
        {"wheel",
         [](Step s) -> std::string {
             return s.args.size() == 1 && isNumber(s.args[0]) ? "" : "wheel takes N";
         },
         [](ScriptRunner& r, Step s) {
             r.reader().wheel(std::stoi(s.args[0]));
             return -1;
         }},
        {"rclick", pointAt, [](ScriptRunner& r, Step s) { return r.pointer(s); }},
        {"mclick", pointAt, [](ScriptRunner& r, Step s) { return r.pointer(s); }},
        {"option",
         [](Step s) -> std::string { return s.args.size() == 2 ? "" : "option takes NAME VALUE"; },
         [](ScriptRunner& r, Step s) {
             const auto& a = s.args;
             // The reader decides whether the name and value are known; its refusal becomes a
             // script error.
             if (r.reader().setOption(a[0], a[1])) return -1;
             return r.scriptError(s, "no option \"" + a[0] + "\" with the value \"" + a[1] + "\"");
         }},
        {"pad", onePadButton,
         [](ScriptRunner& r, Step s) {
             // One pad step is a press and a release; paddown and padup split the two, so a script
             // can wait with the button held.
             r.reader().pad(s.args[0], true);
             r.reader().pad(s.args[0], false);
             return -1;
         }},
        {"paddown", onePadButton,
         [](ScriptRunner& r, Step s) {
             r.reader().pad(s.args[0], true);
             return -1;
         }},
        {"padup", onePadButton,
         [](ScriptRunner& r, Step s) {
             r.reader().pad(s.args[0], false);
             return -1;
         }},
        {"screenshot",
         [](Step s) -> std::string { return s.args.size() == 1 ? "" : "screenshot takes FILE"; },
         [](ScriptRunner& r, Step s) { return r.screenshot(s.args[0], s); }},
        {"dump", nothing, [](ScriptRunner& r, Step) { return r.dump(); }},
        {"expect",
         [](Step s) -> std::string {
             return s.args.size() == 3 ? "" : "expect takes NAME PROPERTY VALUE";
         },
         [](ScriptRunner& r, Step s) { return r.expect(s); }},
    };
    return table;
}

// Checks the whole script before any of it runs and throws at the first fault, with a message such
// as "3: unknown step "foo"". Blank lines and comment lines are dropped, yet the steps keep the
// line numbers of the file for later errors.
std::vector<ScriptStep> parseScript(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Files with CR LF line ends leave the CR behind, where it would become part of the last
        // word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The mark goes first: a line of only the mark, or the mark and a comment, is no step.
        if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line = line.substr(3);
        std::size_t first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first non-blank character; further along it belongs to
        // a word.
        if (first == std::string::npos || line[first] == '#') continue;
        auto w = words(line, lineNo);
        // The line has a non-blank character, so words() returned at least one word and w[0]
        // exists.
        ScriptStep s{lineNo, w[0], {w.begin() + 1, w.end()}};
        const ScriptRunner::Verb* verb = findVerb(s.verb);
        const std::string why = verb ? verb->check(s) : "unknown step \"" + s.verb + "\"";
        if (!why.empty()) throw std::runtime_error(std::to_string(lineNo) + ": " + why);
        steps.push_back(std::move(s));
    }
    return steps;
}

// No value means the property is unknown, which expect() reports as a script error rather than a
// mismatch. An empty caption is a value like any other.
std::optional<std::string> propertyOf(const Control& c, const std::string& property) {
    if (property == "visible") return c.visible ? "1" : "0";
    if (property == "enabled") return c.enabled ? "1" : "0";
    if (property == "caption") return c.caption;
    if (property == "picture") return c.picturePath;
    return std::nullopt;
}

std::optional<std::string> propertyOf(const MenuItem& m, const std::string& property) {
    if (property == "checked") return m.checked ? "1" : "0";
    if (property == "enabled") return m.enabled ? "1" : "0";
    if (property == "caption") return m.caption;
    return std::nullopt;
}

ScriptRunner::ScriptRunner(Options options) : options_(std::move(options)) {
    // Time moves only through advance(), so the same waits fire the same timers at the same script
    // times however fast the machine is.
    options_.session.realTime = false;
    // The player's own settings play no part: clicks act as in the old player.
    options_.session.settings = comforts::Settings::scripted();
}

void ScriptRunner::trace(const std::string& line) {
    if (options_.trace) *options_.trace << now() << ' ' << line << '\n';
}

void ScriptRunner::warn(const std::string& message) {
    std::cerr << "teien: " << message << '\n';
}

// Moves the script's clock on by ms, firing the timers that come due on the way in order of time.
// With one timer of interval 40 first due at 40, "wait 100" from 0 ticks at 40 and 80, then runs
// the media on to 100; the timer's next due time is 120. Of two timers due together, the earlier
// in timers() goes first.
void ScriptRunner::advance(std::int64_t ms) {
    Form& w = window();
    const std::int64_t target = now_ + ms;
    while (!w.ended()) {
        Timer* next = nullptr;
        for (Timer* t : w.timers())
            if (t->enabled && t->due <= target && (!next || t->due < next->due)) next = t;
        if (!next) break;
        // Media catches up to the timer's moment before the tick, so the handler finds it as it
        // would be then. A timer already overdue fires without moving the clock.
        if (next->due > now_) advanceMedia(next->due);
        // Counted from the due time rather than the clock, so lateness does not add up. It is done
        // before the tick, leaving the handler the last word if it sets due itself.
        next->due += next->interval;
        w.tick(*next);
    }
    // Nothing more is played once the window has ended, and the clock stays at the last tick.
    if (!w.ended() && target > now_) advanceMedia(target);
}

void ScriptRunner::advanceMedia(std::int64_t to) {
    MediaEngine& media = *session_->media;
    // The offset between the script's clock and the engine's. With now_ at 500 and the engine at
    // 480 it is 20, so a callback when the engine reaches 490 is traced at 510.
    mediaBase_ = now_ - media.elapsedMs();
    advancingMedia_ = true;
    media.advance(static_cast<int>(to - now_));
    advancingMedia_ = false;
    // Set after the engine has finished: until then now() answers from the engine's own time, and
    // to - now_ above needs the old value.
    now_ = to;
}

std::int64_t ScriptRunner::now() const {
    return advancingMedia_ ? mediaBase_ + session_->media->elapsedMs() : now_;
}

// Writes the reader's state as trace lines. The first has fixed fields in a fixed order; the
// backlog, view and lookup lines follow, and text values are escaped to stay on one line.
void ScriptRunner::dumpReader() {
    const comforts::Comforts& r = *session_->reader;
    // Indexed by the value of skipMode(), so the order here must match that enumeration.
    static const char* const skip[] = {"off", "read", "all"};
    const comforts::Backlog& b = r.backlog();
    const std::string position =
        b.isOpen() ? std::to_string(b.position()) + "/" + std::to_string(b.size()) : "0";
    trace(std::string("reader skip=") + skip[static_cast<int>(r.skipMode())] +
          " auto=" + (r.autoMode() ? "1" : "0") + " backlog=" + position + " hidden=" +
          (r.hidden() ? "1" : "0") + " fullscreen=" + (r.fullscreen() ? "1" : "0") + " focus=" +
          (r.focus() >= 0             ? std::to_string(r.focus())
           : !r.screenFocus().empty() ? r.screenFocus()
                                      : std::string("none")) +
          " fit=" + comforts::fitName(r.fit()) + " back=" + std::to_string(r.backCount()) +
          " pad=" + (r.settings().pad == comforts::defaultPadMap() ? "default" : "custom") +
          " readings=" + (r.settings().readings ? "1" : "0"));
    if (b.isOpen())
        trace("backlog " + std::to_string(b.position()) + " \"" + escapeValue(b.shown().text) +
              "\"");
    if (const auto text = r.viewText()) trace("view text \"" + escapeValue(*text) + "\"");
    for (const auto& [index, caption] : r.viewCaptions())
        trace("view caption " + std::to_string(index) + " \"" + escapeValue(caption) + "\"");
    const std::vector<std::string> ruby = session_->reader->lineReadings();
    for (std::size_t i = 0; i < ruby.size(); ++i)
        trace("view ruby " + std::to_string(i + 1) + " \"" + escapeValue(ruby[i]) + "\"");
    if (const auto l = session_->reader->lookupShown())
        trace("lookup word=\"" + escapeValue(l->word) + "\" lemma=\"" + escapeValue(l->lemma) +
              "\" reading=\"" + escapeValue(l->reading) +
              "\" senses=" + std::to_string(l->senses.size()) + " first=\"" +
              escapeValue(l->senses.empty() ? std::string() : learner::firstMeaning(l->senses[0])) +
              "\"");
    else
        trace("lookup none");
}

int ScriptRunner::scriptError(const ScriptStep& s, const std::string& message) {
    // Status 2 means a step could not be carried out, apart from the 1 of an expect() that did not
    // hold. The message is dropped when no error stream was given, but the status still ends the
    // run.
    if (options_.errors) *options_.errors << "script:" << s.line << ": " << message << '\n';
    return 2;
}

// Builds the session, loads the form and performs the steps in order. Returns the first status a
// step gives, or 0 when the steps run out or the window ends before them.
int ScriptRunner::run(const std::vector<ScriptStep>& steps) {
    // Copied over the scripted settings before the session is made from them.
    if (!options_.session.textFeed.empty())
        options_.session.settings.textFeed = options_.session.textFeed;
    // A scripted run plays the original unless told otherwise, whatever the player last chose.
    if (!options_.session.language) options_.session.language = std::string();
    session_.emplace(options_.session, *this);
    // A scripted run feeds JSON Lines where it is told to; a WebSocket feed is traced only.
    const comforts::FeedTarget target = comforts::ParseFeedTarget(options_.session.textFeed);
    if (target.kind == comforts::FeedTarget::Kind::Lines) {
        // Held in a member because the reader gets a plain pointer. A feed that cannot be written
        // brings a warning, and the run goes on.
        feed_ = std::make_unique<comforts::LinesFeed>(target.file);
        if (!feed_->ok()) warn("the text feed cannot be written: " + feed_->fault());
        session_->reader->setFeed(feed_.get());
    }
    Form& w = window();
    w.dispatch([&] { Form_Load(w); });
    // The hook also runs once after loading, so it sees the first screen before any step.
    if (options_.afterStep) options_.afterStep(w);
    for (const auto& s : steps) {
        // A step that ends the program makes the remaining ones moot: they are skipped without an
        // error.
        if (w.ended()) break;
        const Verb* verb = findVerb(s.verb);
        const int status = verb ? verb->run(*this, s) : -1;
        if (status >= 0) return status;
        if (options_.afterStep) options_.afterStep(w);
    }
    return 0;
}

// A click of either button, or a move, at a point or at the centre of a control.
int ScriptRunner::pointer(const ScriptStep& s) {
    Form& w = window();
    const auto& a = s.args;
    int x = 0, y = 0;
    if (a.size() == 1) {
        Control* c = w.control(a[0]);
        if (!c) return scriptError(s, "no control \"" + a[0] + "\"");
        // The centre in window coordinates, rounded down: absolute left 100 and width 51 give 125.
        // Visibility is not asked about, so the click goes to that point even if the control is
        // hidden.
        x = c->absLeft() + c->width / 2;
        y = c->absTop() + c->height / 2;
    } else {
        // pointAt() let through two numbers of at most nine digits, so stoi neither throws nor
        // overflows.
        x = std::stoi(a[0]);
        y = std::stoi(a[1]);
    }
    comforts::Comforts& reader = *session_->reader;
    // Clicks go through the reader. move and point share the last branch, and point then also
    // tells the reader that the pointer has come to rest.
    if (s.verb == "click")
        reader.click(x, y);
    else if (s.verb == "rclick")
        reader.rightClick(x, y);
    else if (s.verb == "mclick")
        reader.middleClick(x, y);
    else
        w.move(x, y);
    // The pointer rests where it was put.
    if (s.verb == "point") reader.rest(x, y);
    return -1;
}

int ScriptRunner::screenshot(const std::string& name, const ScriptStep& s) {
    std::filesystem::path file = name;
    // A relative name is taken from the script's folder, not from where the program was started.
    if (file.is_relative()) file = options_.scriptDir / file;
    // Encoded here and written by path bytes: the name need not be UTF-8.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    std::ofstream out;
    // The file is opened after encoding succeeds, so a failed encoding leaves an older screenshot
    // in place.
    if (renderClient(session_->reader->painted()).save(&buffer, "PNG"))
        out.open(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(png.constData(), png.size()))
        return scriptError(s, "cannot write " + file.string());
    return -1;
}

// Traces the controls of both windows, then the game's timers, the menus and the reader.
int ScriptRunner::dump() {
    Form& w = window();
    std::vector<Control*> all = w.controls();
    for (Control* c : w.frmAbout.controls())
        all.push_back(c);
    for (Control* c : all)
        trace("control " + c->name + " visible=" + (c->visible ? "1" : "0") +
              " enabled=" + (c->enabled ? "1" : "0") + " caption=\"" + escapeValue(c->caption) +
              "\" picture=\"" + escapeValue(c->picturePath) + "\"");
    // Timers use the controls' line format with fixed values for what they lack, so a reader of
    // the trace needs one pattern for both.
    for (Timer* t : w.gameTimers())
        trace("control " + t->name + " visible=0 enabled=" + (t->enabled ? "1" : "0") +
              " caption=\"\" picture=\"\"");
    for (MenuItem* m : w.allMenuItems())
        trace("menu " + m->path() + " checked=" + (m->checked ? "1" : "0") +
              " enabled=" + (m->enabled ? "1" : "0"));
    dumpReader();
    return -1;
}

// Looks the name up among the controls, then the menus, then the game's timers, and takes the
// first kind that has it. A timer offers only "enabled". An unknown name or property is a script
// error with status 2.
int ScriptRunner::expect(const ScriptStep& s) {
    Form& w = window();
    const auto& a = s.args;
    std::optional<std::string> actual;
    if (Control* c = anyControl(w, a[0])) {
        actual = propertyOf(*c, a[1]);
    } else if (MenuItem* m = w.menuItem(a[0])) {
        actual = propertyOf(*m, a[1]);
    } else {
        Timer* t = nullptr;
        for (Timer* x : w.gameTimers())
            if (x->name == a[0]) t = x;
        if (!t) return scriptError(s, "no control or menu \"" + a[0] + "\"");
        if (a[1] == "enabled") actual = t->enabled ? "1" : "0";
    }
    if (!actual) return scriptError(s, "unknown property \"" + a[1] + "\"");
    // Both sides are in escaped form here, so a caption with a line break can be expected on a
    // single script line.
    if (escapeValue(*actual) == a[2]) return -1;
    if (options_.errors)
        *options_.errors << "script:" << s.line << ": expect " << a[0] << ' ' << a[1] << " \""
                         << a[2] << "\", actual \"" << escapeValue(*actual) << "\"\n";
    return 1;
}

} // namespace teien
