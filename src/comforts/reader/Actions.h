// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every action the player can ask of the comforts, in one table: its keys, its pad button (the
// pad's map names the same id, PadActions.h), its menu entry and what it does. The keys and the
// comfort menu both act through the table, and the key the menu shows beside an entry is the
// entry's first key, so the two never disagree.
#include "comforts/KeyName.h"

#include <functional>
#include <string>
#include <vector>

namespace teien::comforts {

struct Context;
struct MenuEntry;

// When a key is tried against the table.
enum class KeyStage {
    Early,  // before skip and auto see it: they go on
    Window, // after a running mode ended, the backlog open or not
    Story,  // the story's own keys, with the backlog shut and off the screens outside it
};

struct Action {
    std::string id{};                // the menu's and the pad's name for it ("skip")
    const char* caption = nullptr;   // the menu's caption (English); null: not in the menu
    std::vector<std::string> keys{}; // the keys that do it ("Shift+C"), the first shown in the menu
    KeyStage stage = KeyStage::Story;
    std::function<bool()> keyWhen{}; // its keys do it only while this holds; null: always
    std::function<void()> pressed{}; // what its keys do; null: what choosing it does
    std::function<void()> chosen{};  // what choosing it does; null: what its keys do
    std::function<bool()> checked{}; // null: not checkable
    std::function<bool()> enabled{}; // null: always
    std::function<bool()> offered{}; // the menu has it only while this holds; null: always
    std::string shownKey{};          // keys[0] as the menu writes it ("PgUp", "Ctrl+,")
};

class Actions {
  public:
    explicit Actions(Context& c);
    const std::vector<Action>& table() const { return table_; }
    const Action* find(const std::string& id) const;

    // Does what the first action of this stage with the key does; false when there is none.
    bool press(const KeyName& key, KeyStage stage);
    // Whether the key is one of the action's.
    bool isKeyOf(const std::string& id, const KeyName& key) const;

    // The comfort menu as it is now, and an entry of it chosen.
    std::vector<MenuEntry> menu() const;
    void choose(const std::string& id);

  private:
    Context& c_;
    std::vector<Action> table_;
};

// A key as the menu writes it: "PageUp" as "PgUp", "Ctrl+Comma" as "Ctrl+,".
std::string ShownKey(const std::string& key);

} // namespace teien::comforts
