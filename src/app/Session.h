#pragma once
// One run of a game: its folder, its media devices and its window.
#include "app/Window.h"

#include <filesystem>
#include <memory>

namespace teien {

struct SessionOptions {
    std::filesystem::path game;
    std::filesystem::path soundfont; // empty: the usual search
    std::filesystem::path saves;     // the record files' folder; empty: chosen as usual
    bool realTime = true;
};

class Session {
  public:
    Session(const SessionOptions& options, Host& host);
    ~Session();
    GameFolder folder;
    std::unique_ptr<MediaEngine> media;
    Window window;
};

} // namespace teien
