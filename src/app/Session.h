#pragma once
// One run of a game: its folder, its media devices and its window.
#include "app/Window.h"
#include "comforts/Reader.h"

#include <filesystem>
#include <memory>

namespace teien {

struct SessionOptions {
    std::filesystem::path game;
    std::filesystem::path soundfont; // empty: the usual search
    std::filesystem::path saves;     // the record files' folder; empty: chosen as usual
    bool realTime = true;
    comforts::Settings settings;      // the comforts' settings this run starts from
    std::filesystem::path readFolder; // the read records' folder; empty: the player's own
    std::string textFeed; // --text-feed, over the setting for this run; empty: the setting's
};

class Session {
  public:
    // comfortsHost: the front end's side of the comforts; null for none (a test of the game).
    Session(const SessionOptions& options, Host& host,
            comforts::ReaderHost* comfortsHost = nullptr);
    ~Session();
    GameFolder folder;
    std::unique_ptr<MediaEngine> media;
    Window window;
    std::unique_ptr<comforts::Reader> reader;
};

} // namespace teien
