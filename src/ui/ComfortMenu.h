// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comfort menu the right button and Escape open: what the player adds around the game, each
// item with the key that does the same.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace teien {

// The English source texts of the comforts, translated in the context "Comforts" (see
// translations/teien_ja.ts).
namespace captions {
inline constexpr const char* kBacklog = QT_TRANSLATE_NOOP("Comforts", "Backlog");
inline constexpr const char* kSkip = QT_TRANSLATE_NOOP("Comforts", "Skip");
inline constexpr const char* kSkipUnread = QT_TRANSLATE_NOOP("Comforts", "Skip unread text");
inline constexpr const char* kAuto = QT_TRANSLATE_NOOP("Comforts", "Auto");
inline constexpr const char* kHideText = QT_TRANSLATE_NOOP("Comforts", "Hide text");
inline constexpr const char* kFullscreen = QT_TRANSLATE_NOOP("Comforts", "Fullscreen");
inline constexpr const char* kVolumeMenu = QT_TRANSLATE_NOOP("Comforts", "Volume…");
inline constexpr const char* kClickAdvances = QT_TRANSLATE_NOOP("Comforts", "Click to read on");
inline constexpr const char* kReadAloud = QT_TRANSLATE_NOOP("Comforts", "Read aloud");
inline constexpr const char* kCopyText = QT_TRANSLATE_NOOP("Comforts", "Copy text");
inline constexpr const char* kLanguage = QT_TRANSLATE_NOOP("Comforts", "Language");
// The volume dialog.
inline constexpr const char* kVolume = QT_TRANSLATE_NOOP("Comforts", "Volume");
inline constexpr const char* kMusic = QT_TRANSLATE_NOOP("Comforts", "Music");
inline constexpr const char* kEffects = QT_TRANSLATE_NOOP("Comforts", "Sound effects");
inline constexpr const char* kVoice = QT_TRANSLATE_NOOP("Comforts", "Voice");
inline constexpr const char* kMute = QT_TRANSLATE_NOOP("Comforts", "Mute");
} // namespace captions

// A caption in the player's language.
QString ComfortText(const char* caption);

struct ComfortItem {
    std::string id;      // what chosen() is called with
    const char* caption; // English source text, one of captions::
    QString shortcut;    // the key shown beside it, e.g. "Tab"; empty for none
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    QString label;               // shown as it is instead of the caption
    const char* group = nullptr; // the submenu it goes in (English source text), or none
};

// A menu of the items, in their order, owned by parent. The keys are only shown: the menu binds
// none of them, so a key never acts twice through it. Choosing an item calls chosen(id).
QMenu* BuildComfortMenu(const std::vector<ComfortItem>& items,
                        std::function<void(const std::string& id)> chosen, QWidget* parent);

} // namespace teien
