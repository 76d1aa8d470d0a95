// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The songs rendered ahead, for the music cache: one at a time, in the order asked for, and only
// once the window has shown its first picture.
#include "media/Mci.h"

#include <strings.h>

#include <algorithm>

namespace teien::media {

void Mci::allowBackgroundWork() {
    {
        std::lock_guard lock(hub_.mutex);
        backgroundAllowed_ = true;
        for (auto& [key, render] : renders_)
            render->start();
    }
    nextAhead();
}

void Mci::renderAhead(const std::string& name) {
    if (!cache_) return;
    const std::filesystem::path file = resolve_ ? resolve_(name) : std::filesystem::path(name);
    if (file.empty()) return;
    aheadQueue_.push_back(file);
    nextAhead();
}

void Mci::renderFolderAhead(const std::string& folder) {
    if (!cache_) return;
    const std::filesystem::path dir = resolve_ ? resolve_(folder) : std::filesystem::path(folder);
    if (dir.empty()) return;
    std::vector<std::filesystem::path> songs;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        // What a link names may lie outside the game.
        if (!e.is_regular_file(ec) || e.is_symlink(ec)) continue;
        if (::strcasecmp(e.path().extension().c_str(), ".mid") == 0) songs.push_back(e.path());
    }
    std::sort(songs.begin(), songs.end());
    aheadQueue_.insert(aheadQueue_.end(), songs.begin(), songs.end());
    nextAhead();
}

// Game thread: the next song asked for ahead goes to its render once the one before has ended.
void Mci::nextAhead() {
    {
        std::lock_guard lock(hub_.mutex);
        // Even reading and keying a song would hold up the first picture.
        if (aheadNow_ || (!backgroundAllowed_ && hub_.realTime)) return;
    }
    while (!aheadQueue_.empty()) {
        const std::filesystem::path file = std::move(aheadQueue_.front());
        aheadQueue_.pop_front();
        // A cache that is full keeps what it holds rather than trade one song for another.
        if (cache_->full()) {
            aheadQueue_.clear();
            return;
        }
        Track track;
        // A song kept already is checked when it is played, not read whole now.
        if (!loadFile(file, track, true) || cache_->has(track.key)) continue;
        std::shared_ptr<SongRender> render = newRender(track);
        if (!render) continue;
        render->whenEnded([this, key = track.key] {
            std::lock_guard lock(hub_.mutex);
            hub_.post([this, key] { aheadEnded(key); });
        });
        std::lock_guard lock(hub_.mutex);
        render->start();
        renders_.emplace(track.key, render);
        ahead_.insert(track.key);
        aheadNow_ = std::move(render);
        aheadKey_ = track.key;
        return;
    }
}

// Game thread: kept (or failed), the render goes unless a track is playing from it.
void Mci::aheadEnded(const std::string& key) {
    std::shared_ptr<SongRender> done, dropped; // their threads are joined after the lock
    {
        std::lock_guard lock(hub_.mutex);
        if (!aheadNow_ || aheadKey_ != key) return;
        done = std::move(aheadNow_);
        aheadKey_.clear();
        ahead_.erase(key);
        dropped = dropRender(key);
    }
    done.reset();
    dropped.reset();
    nextAhead();
}

void Mci::finishRendersAhead() {
    for (;;) {
        nextAhead();
        std::shared_ptr<SongRender> now;
        std::string key;
        {
            std::lock_guard lock(hub_.mutex);
            now = aheadNow_;
            key = aheadKey_;
        }
        if (!now) return;
        now->waitFor(kNever);
        now.reset();
        aheadEnded(key);
    }
}

} // namespace teien::media
