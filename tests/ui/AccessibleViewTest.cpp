// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessibleView.h"
#include "support/Harness.h"

#include <QAccessible>
#include <QApplication>
#include <QMetaEnum>
#include <QWidget>
#include <gtest/gtest.h>
#include <iostream>

using namespace teien;
using comforts::Readout;

namespace {
// The events as "NameChanged view", "Focus item 1".
std::vector<std::string> named(const std::vector<ReadoutEvent>& events) {
    std::vector<std::string> out;
    // A negative item means the view itself, so a Focus event with item -1 reads "Focus view" and
    // one with item 1 reads "Focus item 1". valueToKey gives a null pointer for a value the enum
    // does not name, and that must not reach the +, so each event type has to be a named one.
    for (const ReadoutEvent& e : events)
        out.push_back(QMetaEnum::fromType<QAccessible::Event>().valueToKey(e.type) +
                      (e.item < 0 ? std::string(" view") : " item " + std::to_string(e.item)));
    return out;
}

// The flags come out in the order of the ifs, and the tests compare the whole string, so moving
// one or adding another changes what they must expect. Focusable, selectable and disabled give
// "[focusable, selectable, disabled]"; none of the six gives "[]".
std::string stateText(QAccessible::State s) {
    std::vector<std::string> on;
    if (s.focusable) on.push_back("focusable");
    if (s.focused) on.push_back("focused");
    if (s.selectable) on.push_back("selectable");
    if (s.selected) on.push_back("selected");
    if (s.invisible) on.push_back("invisible");
    if (s.disabled) on.push_back("disabled");
    std::string out;
    for (const std::string& o : on)
        out += (out.empty() ? "" : ", ") + o;
    return "[" + out + "]";
}

// The tree as accerciser lists it: role, name, description, states, one node a line.
std::string dump(QAccessibleInterface* iface, int depth = 0) {
    // Two spaces a level: dumped from the window, the window's line starts at the margin, the
    // pane's at 2 and the items' at 4.
    std::string out = std::string(depth * 2, ' ') +
                      QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role()) + " \"" +
                      iface->text(QAccessible::Name).toStdString() + "\"";
    const QString description = iface->text(QAccessible::Description);
    if (!description.isEmpty()) out += " (" + description.toStdString() + ")";
    out += " " + stateText(iface->state()) + "\n";
    // child(i) goes into the recursion unchecked, so an interface must have a child for each index
    // below its childCount.
    for (int i = 0; i < iface->childCount(); ++i)
        out += dump(iface->child(i), depth + 1);
    return out;
}

// now_ is the whole state behind the view: a test assigns it and asks the interface again, with no
// notification in between.
class AccessibleView : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureApp();
        window_.setWindowTitle("Teien");
        // The window is the parent and deletes the view, so view_ is a plain pointer.
        view_ = new QWidget(&window_);
        view_->setFocusPolicy(Qt::StrongFocus);
        SetReadoutSource(view_, [this] { return now_; });
        // A widget has the keyboard focus only in an active window, so the window is shown and
        // activated before setFocus, and pending events are processed before a test reads the
        // focused state.
        window_.show();
        window_.activateWindow();
        view_->setFocus();
        QApplication::processEvents();
    }
    QAccessibleInterface* pane() { return QAccessible::queryAccessibleInterface(view_); }

    QWidget window_;
    QWidget* view_ = nullptr;
    Readout now_;
};

Readout page(const char* text) {
    Readout r;
    r.text = text;
    return r;
}

// focus is an index into captions, or -1 when no caption has it.
Readout choice(const char* text, std::vector<std::string> captions, int focus) {
    Readout r = page(text);
    r.choices = std::move(captions);
    r.focus = focus;
    return r;
}

// Takes a copy and gives it back changed, so it can wrap page() or choice() in one expression. The
// five flags are told apart by position alone: backlog, skip, auto, hidden, read aloud.
Readout modes(Readout r, bool backlog, bool skip, bool autoMode, bool hidden, bool readAloud) {
    r.backlog = backlog;
    r.skip = skip;
    r.autoMode = autoMode;
    r.hidden = hidden;
    r.readAloud = readAloud;
    return r;
}
} // namespace

TEST_F(AccessibleView, APageIsThePanesNameAndTheModesItsDescription) {
    now_ = modes(page("今日は晴れ。\n風が強い。"), false, true, true, false, false);
    QAccessibleInterface* iface = pane();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Pane);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "今日は晴れ。\n風が強い。");
    EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), "Skip, Auto");
    EXPECT_EQ(iface->childCount(), 0);
    // With no children, index 0 is already out of range and must give null.
    EXPECT_EQ(iface->child(0), nullptr);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().focused);
    // The interface fetched above is kept while now_ is replaced, so the new description shows
    // that the source is read on each question rather than once.
    now_ = modes(page("一"), true, false, false, true, true);
    EXPECT_EQ(iface->text(QAccessible::Description).toStdString(),
              "Backlog, Hide text, Read aloud");
    now_ = page("一");
    EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), "");
}

TEST_F(AccessibleView, OnTheOtherScreensThePictureButtonsAreNamedButtons) {
    now_ = choice("", {"New game", "Load game", "Quit"}, 1);
    // This flag turns the children from ListItem, as at a choice in a story, into Button.
    now_.buttons = true;
    QAccessibleInterface* iface = pane();
    ASSERT_EQ(iface->childCount(), 3);
    EXPECT_EQ(iface->child(0)->role(), QAccessible::Button);
    EXPECT_EQ(iface->child(2)->text(QAccessible::Name).toStdString(), "Quit");
    EXPECT_EQ(iface->focusChild(), iface->child(1));
}

TEST_F(AccessibleView, ALockedButtonIsNamedAsShownAndOpensNothing) {
    now_ = choice("", {"New game", "??? (locked)", "Quit"}, 0);
    now_.buttons = true;
    now_.locked = {false, true, false};
    QAccessibleInterface* iface = pane();
    ASSERT_EQ(iface->childCount(), 3);
    EXPECT_EQ(iface->child(1)->text(QAccessible::Name).toStdString(), "??? (locked)");
    EXPECT_EQ(stateText(iface->child(1)->state()), "[focusable, selectable, disabled]");
    EXPECT_EQ(stateText(iface->child(2)->state()), "[focusable, selectable]");
}

TEST_F(AccessibleView, AtAChoiceEachCaptionIsAnItemWithTheComfortsFocus) {
    now_ = modes(choice("どちらへ行く？", {"右へ行く", "左へ行く"}, 1), false, false, false, false,
                 true);
    QAccessibleInterface* iface = pane();
    ASSERT_EQ(iface->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QAccessibleInterface* item = iface->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), now_.choices[i]);
        EXPECT_TRUE(item->state().selectable);
        EXPECT_TRUE(item->state().focusable);
        EXPECT_EQ(item->state().focused, i == 1);
        EXPECT_EQ(item->state().selected, i == 1);
        EXPECT_EQ(item->parent(), iface);
        EXPECT_EQ(iface->indexOfChild(item), i);
        EXPECT_EQ(iface->child(i), item); // the same item each time
    }
    EXPECT_EQ(iface->focusChild(), iface->child(1));
    EXPECT_FALSE(iface->state().focused); // the focus is on the caption
    const std::string tree = dump(QAccessible::queryAccessibleInterface(&window_));
    std::cout << "The window at a choice:\n" << tree;
    // Only the pane and its items are matched, as one run of lines, so their order and indent
    // count while the window's own line does not.
    EXPECT_NE(tree.find("  Pane \"どちらへ行く？\" (Read aloud) [focusable]\n"
                        "    ListItem \"右へ行く\" [focusable, selectable]\n"
                        "    ListItem \"左へ行く\" [focusable, focused, selectable, selected]\n"),
              std::string::npos)
        << tree;

    // The next page takes the captions away, and the focus that was on caption 1 must come back to
    // the pane itself.
    now_ = page("右へ。");
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(iface->focusChild(), nullptr);
    EXPECT_TRUE(iface->state().focused);
}

// Qt drops every accessibility event where no screen reader listens, and the offscreen platform
// has no accessibility at all (QAccessible::isActive() stays false whatever setActive says), so
// what NotifyReadout sends is checked where it is chosen.
TEST(AccessibleViewEvents, EachChangeSendsItsEvents) {
    const std::vector<std::string> ab = {"A", "B"};
    struct Case {
        const char* what;
        Readout before, now;
        std::vector<std::string> events;
    };
    // Order matters in the expected lists. Items are destroyed from the highest index down, so the
    // lower indexes still hold, and created from the lowest up, with the focus sent last, once its
    // item exists. Going from two captions to three renames items 0 and 1, creates item 2, and
    // passes the focus through the view, so that item 0 is announced again though the index stayed
    // 0.
    const Case cases[] = {
        {"a new page", page("一"), page("二"), {"NameChanged view"}},
        {"a choice with the focus on its first caption",
         page("一"),
         choice("どうする？", ab, 0),
         {"NameChanged view", "ObjectCreated item 0", "ObjectCreated item 1", "Focus item 0"}},
        {"a choice without a focus",
         page("一"),
         choice("どうする？", ab, -1),
         {"NameChanged view", "ObjectCreated item 0", "ObjectCreated item 1"}},
        {"the focus moves", choice("q", ab, 0), choice("q", ab, 1), {"Focus item 1"}},
        {"the focus goes", choice("q", ab, 1), choice("q", ab, -1), {"Focus view"}},
        {"a caption picked and the next page",
         choice("q", ab, 1),
         page("二"),
         {"ObjectDestroyed item 1", "ObjectDestroyed item 0", "NameChanged view", "Focus view"}},
        {"one choice after another",
         choice("q", ab, 0),
         choice("r", {"C", "D", "E"}, 0),
         {"NameChanged item 0", "NameChanged item 1", "NameChanged view", "Focus view",
          "ObjectCreated item 2", "Focus item 0"}},
        {"auto mode on",
         modes(page("一"), false, true, false, false, false),
         modes(page("一"), false, true, true, false, false),
         {"DescriptionChanged view"}},
        {"the backlog opened",
         page("三"),
         modes(page("一"), true, false, false, false, false),
         {"NameChanged view", "DescriptionChanged view"}},
        {"nothing", choice("q", ab, 0), choice("q", ab, 0), {}},
    };
    // The last argument says that the view has the keyboard focus; the two checks after the loop
    // pass false.
    for (const Case& c : cases)
        EXPECT_EQ(named(ReadoutEvents(c.before, c.now, true)), c.events) << c.what;

    // A view without the keyboard focus does not take it back from a caption.
    EXPECT_EQ(named(ReadoutEvents(choice("q", ab, 1), page("二"), false)),
              (std::vector<std::string>{"ObjectDestroyed item 1", "ObjectDestroyed item 0",
                                        "NameChanged view"}));
    // With the keyboard focus this same change gives "Focus view", as in "the focus goes" above;
    // without it nothing is sent.
    EXPECT_EQ(named(ReadoutEvents(choice("q", ab, 1), choice("q", ab, -1), false)),
              std::vector<std::string>{});
}

TEST_F(AccessibleView, AViewAskedForBeforeItHadASourceIsReplaced) {
    QWidget other;
    // This first question makes Qt keep an interface for the widget, made while there was no
    // source. SetReadoutSource must get rid of it, or the next query would return the childless
    // one.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&other)->childCount(), 0);
    SetReadoutSource(&other, [] { return choice("問い", {"はい", "いいえ"}, 0); });
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&other);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "問い");
    EXPECT_EQ(iface->childCount(), 2);
}
