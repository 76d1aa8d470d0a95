// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of a game: its folder, its media devices and its form.
#include "comforts/Comforts.h"
#include "game/Form.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace teien {

struct SessionOptions {
    std::filesystem::path game;
    std::filesystem::path soundfont; // empty: the usual search
    std::filesystem::path saves;     // the record files' folder; empty: chosen as usual
    bool realTime = true;
    comforts::Settings settings;      // the comforts' settings this run starts from
    std::filesystem::path readFolder; // the read records' folder; empty: the player's own
    std::string textFeed; // --text-feed, over the setting for this run; empty: the setting's
    std::filesystem::path translation; // --translation: a pack folder, over those found
    // The language to play in ("" the original); nothing: the one the game was last played in,
    // else the first of systemLanguages a pack is found for.
    std::optional<std::string> language;
    std::vector<std::string> systemLanguages;
    learner::LookupPlaces lookup; // the look-up's dictionaries; empty members: the system's
};

class Session {
  public:
    // comfortsHost: the front end's side of the comforts; null for none (a test of the game).
    Session(const SessionOptions& options, Host& host,
            comforts::ComfortsHost* comfortsHost = nullptr);
    ~Session();
    GameFolder folder;
    std::unique_ptr<MediaEngine> media;
    Form form;
    std::unique_ptr<comforts::Comforts> reader;
    std::string gameKey; // the scenario's KEY; empty when no pack was looked for

  private:
    void findTranslations(const SessionOptions& options);
    Host& host_;
};

} // namespace teien
