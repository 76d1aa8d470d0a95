// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The comforts' one table of actions: the key a menu entry shows does what choosing the entry
// does, and the README's table of keys says what the table does.
#include "comforts/reader/Actions.h"
#include "game/screens/Startup.h"
#include "session/Session.h"
#include "support/Harness.h"
#include "support/ScopedEnv.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace teien;

namespace {
// Four pages, then a choice: the choice is saved automatically when it comes up.
const std::string kStory =
    "一頁\n.\n二頁\n.\n三頁\n.\n四頁\n.\n問い\n.s\nSkip\nはい\nSkip\nいいえ\n-\n五頁\n.\n";

// A scripted session whose front end writes down what it was asked, with its own clock.
class Player : public Host, public comforts::ComfortsHost {
  public:
    explicit Player(const test::TempGame& game) {
        SessionOptions options;
        options.game = game.dir();
        options.readFolder = game.readFolder();
        options.realTime = false;
        options.settings = comforts::Settings::scripted();
        options.language = std::string();
        session_.emplace(options, *this, this);
        Form& w = session_->form;
        w.dispatch([&w] { Form_Load(w); });
    }
    Form& window() { return session_->form; }
    comforts::Comforts& reader() { return *session_->reader; }
    // Runs the timers due in the next ms, as a scripted run does.
    void wait(std::int64_t ms) {
        Form& w = window();
        const std::int64_t target = now_ + ms;
        while (!w.ended()) {
            Timer* next = nullptr;
            for (Timer* t : w.timers())
                if (t->enabled && t->due <= target && (!next || t->due < next->due)) next = t;
            if (!next) break;
            if (next->due > now_) session_->media->advance(int(next->due - now_));
            now_ = std::max(now_, next->due);
            next->due += next->interval;
            w.tick(*next);
        }
        if (target > now_) session_->media->advance(int(target - now_));
        now_ = target;
    }
    void click(const Control& c) { reader().click(c.absLeft() + c.width / 2, c.absTop() + 5); }
    // What the comforts and the game show, and what the front end was asked.
    std::string state() {
        comforts::Comforts& r = reader();
        std::ostringstream out;
        out << "skip=" << int(r.skipMode()) << " auto=" << r.autoMode() << " hidden=" << r.hidden()
            << " backlog=" << (r.backlog().isOpen() ? r.backlog().position() : 0)
            << " fullscreen=" << r.fullscreen() << " readAloud=" << r.settings().readAloud
            << " back=" << r.backCount() << " quick=" << r.saveFolder().exists("quick")
            << " text=" << window().Label1.caption
            << " lookup=" << (r.lookupShown() ? r.lookupShown()->word : std::string("none"))
            << "\n";
        for (const std::string& call : asked)
            out << call << "\n";
        return out.str();
    }

    void messageBox(const std::string&, const std::string& text) override {
        asked.push_back("box " + text);
    }
    void beep() override {}
    std::int64_t now() const override { return now_; }
    void trace(const std::string&) override {}
    void warn(const std::string&) override {}

    void showComfortMenu() override { asked.push_back("comfort menu"); }
    void showVolume() override { asked.push_back("volume"); }
    void applyFullscreen(bool on) override { asked.push_back("fullscreen " + std::to_string(on)); }
    void settingsChanged(const comforts::Settings&) override { asked.push_back("keep settings"); }
    void copyText(const std::string& utf8) override { asked.push_back("copy " + utf8); }
    void speechWanted() override { asked.push_back("speech"); }
    void showSettings() override { asked.push_back("settings"); }
    void showMenuBar() override { asked.push_back("menu bar"); }
    void notice(const std::string& utf8) override { asked.push_back("notice " + utf8); }
    void showSaves() override { asked.push_back("saves"); }
    bool askLoad() override {
        asked.push_back("ask load");
        return true;
    }
    std::vector<std::string> asked;

  private:
    std::int64_t now_ = 0;
    std::optional<Session> session_;
};

// Each game keeps its saves to itself.
struct Game {
    Game() { game.write("datafile", test::gameText(kStory)); }
    ~Game() {
        std::error_code ec;
        std::filesystem::remove_all(game.dir().string() + ".data", ec);
    }
    test::TempGame game;
    test::ScopedEnv data{"XDG_DATA_HOME", game.dir().string() + ".data"};
};

// On the third page, a quick save made on the second.
void toThirdPage(Player& p) {
    p.wait(3000);
    p.click(p.window().NewGameImage);
    p.reader().key("Return");
    p.reader().quickSave();
    p.reader().key("Return");
    p.asked.clear();
}

// The key as key() takes it, from the key the menu shows.
std::string keyOf(const std::string& shown) {
    if (shown == "PgUp") return "PageUp";
    if (shown == "Ctrl+,") return "Ctrl+Comma";
    return shown;
}

using Setup = void (*)(Player&);

// For each entry of the menu as it is after setup that shows a key: pressing the key and
// choosing the entry leave the same state and ask the same of the front end, and both change
// something. Returns the ids checked.
std::vector<std::string> checkShownKeys(Setup setup) {
    std::vector<std::string> checked;
    std::vector<std::pair<std::string, std::string>> shown; // id, key
    std::string untouched;
    {
        Game g;
        Player p(g.game);
        setup(p);
        for (const comforts::MenuEntry& e : p.reader().menu())
            if (*e.key) shown.emplace_back(e.id, e.key);
        untouched = p.state();
    }
    for (const auto& [id, key] : shown) {
        SCOPED_TRACE(id + " " + key);
        std::string pressed, chosen;
        for (bool byKey : {true, false}) {
            Game g;
            Player p(g.game);
            setup(p);
            if (byKey)
                p.reader().key(keyOf(key));
            else
                p.reader().choose(id);
            (byKey ? pressed : chosen) = p.state();
        }
        EXPECT_EQ(pressed, chosen);
        EXPECT_NE(pressed, untouched);
        checked.push_back(id);
    }
    return checked;
}
} // namespace

TEST(ActionTable, EveryKeyAMenuEntryShowsDoesWhatChoosingItDoes) {
    const std::vector<std::string> inStory = checkShownKeys(toThirdPage);
    EXPECT_EQ(inStory, (std::vector<std::string>{"backlog", "skip", "auto", "hide", "fullscreen",
                                                 "settings", "read-aloud", "copy", "back",
                                                 "quick-save", "quick-load", "saves", "lookup"}));
    // On the title, with a story saved at its choice: C goes on from there.
    Game g;
    {
        Player p(g.game);
        toThirdPage(p);
        p.reader().key("Return");
        p.reader().key("Return");
        ASSERT_TRUE(p.window().lblSel[0].visible);
    }
    const auto onTitle = [](Player& p) { p.wait(3000); };
    std::string shown;
    {
        Player p(g.game);
        onTitle(p);
        for (const comforts::MenuEntry& e : p.reader().menu())
            if (e.id == "continue") shown = e.key;
    }
    ASSERT_EQ(shown, "C");
    std::string pressed, chosen;
    for (bool byKey : {true, false}) {
        Player p(g.game);
        onTitle(p);
        if (byKey)
            p.reader().key(keyOf(shown));
        else
            p.reader().choose("continue");
        (byKey ? pressed : chosen) = p.state();
        EXPECT_EQ(p.window().Label1.caption, "問い\r\n");
    }
    EXPECT_EQ(pressed, chosen);
}

namespace {
// The rows of the README's table of keys in "Reading comforts": the keys as key() takes them
// (words that name no key, a button or a click, left out) and the actions named.
struct Row {
    std::string line;
    std::vector<std::string> keys, actions;
};

std::vector<std::string> split(const std::string& text, const std::regex& by) {
    std::vector<std::string> out;
    for (std::sregex_token_iterator it(text.begin(), text.end(), by, -1), end; it != end; ++it) {
        std::string part = std::regex_replace(it->str(), std::regex("^\\s+|\\s+$|`"), "");
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

std::vector<Row> readmeRows() {
    std::ifstream in(std::filesystem::path(TEIEN_DEMO_DIR).parent_path() / "README.md");
    std::string line;
    bool inSection = false;
    std::vector<Row> rows;
    // The README writes keys as they are printed on them.
    const std::map<std::string, std::string> spelled = {{"Enter", "Return"},
                                                        {"keypad Enter", "Enter"},
                                                        {"Page Up", "PageUp"},
                                                        {"Page Down", "PageDown"},
                                                        {"Alt+Enter", "Alt+Return"}};
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Reading comforts";
        if (!inSection || line.rfind("| ", 0) != 0 || line.rfind("| key,", 0) == 0) continue;
        const std::vector<std::string> cells = split(line, std::regex("\\s\\|\\s?"));
        if (cells.size() < 2) continue;
        Row row{line, {}, split(cells.size() > 2 ? cells.back() : "", std::regex(","))};
        // Its comma would part the keys.
        const std::string keys =
            std::regex_replace(cells[0].substr(2), std::regex("Ctrl\\+,"), "Ctrl+Comma");
        for (std::string key : split(keys, std::regex("[,;/]"))) {
            if (const auto it = spelled.find(key); it != spelled.end()) key = it->second;
            if (comforts::parseKeyName(key)) row.keys.push_back(key);
        }
        rows.push_back(row);
    }
    return rows;
}
} // namespace

TEST(ActionTable, TheReadmeTableOfKeysIsTheActionTable) {
    Game g;
    Player p(g.game);
    const comforts::Actions& actions = p.reader().actions();
    const std::vector<Row> rows = readmeRows();
    ASSERT_GE(rows.size(), 10u) << "the README's table of keys was not found";
    std::set<std::string> named;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Every key of a row is a key of an action the row names.
        for (const std::string& key : row.keys) {
            bool found = false;
            for (const std::string& id : row.actions) {
                ASSERT_NE(actions.find(id), nullptr) << id;
                found = found || actions.isKeyOf(id, *comforts::parseKeyName(key));
            }
            EXPECT_TRUE(found) << key;
        }
        for (const std::string& id : row.actions) {
            named.insert(id);
            // And each action it names has its first key, the one the menu shows, there.
            const comforts::Action* a = actions.find(id);
            ASSERT_NE(a, nullptr) << id;
            ASSERT_FALSE(a->keys.empty()) << id;
            EXPECT_NE(std::find(row.keys.begin(), row.keys.end(), a->keys.front()), row.keys.end())
                << id << " " << a->keys.front();
        }
    }
    for (const comforts::Action& a : actions.table()) {
        if (a.keys.empty()) continue;
        EXPECT_TRUE(named.count(a.id)) << a.id << " is not in the README";
    }
}
