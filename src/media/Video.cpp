// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Video.h"

#include "media/Decoder.h"

#include <QImage>

#include <algorithm>
#include <deque>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace teien::media {

namespace {
// A video stopped at its end this long lets its decoder go (a looping one is played again from
// its start long before).
constexpr int64_t kRestFrames = 3 * kRate;
} // namespace

// Runs a video on the mixer's clock: mix counts the frames played in pos_, and pump, on the game
// thread, decodes up to that count and posts the latest picture due. Sound passes from the decoder
// through fifo_ to mix, which in real time asks for a wake when a picture is due or sound runs
// low. Changing decoders goes through install, which resets clock and queue in the same locked
// step.
Video::Video(Hub& hub, bool sound) : hub_(hub), sound_(sound) {}

Video::~Video() = default;

void Video::install(std::unique_ptr<Decoder> decoder, State state) {
    std::unique_ptr<Decoder> old;
    std::lock_guard lock(hub_.mutex);
    old = std::move(dec_);
    dec_ = std::move(decoder);
    state_ = dec_ ? state : State::Closed;
    pos_ = 0;
    nextDue_ = dec_ ? 0 : kNever;
    endFrame_ = kNever;
    fifo_.clear();
    fifoHead_ = 0;
    restFrames_ = 0;
}

// Game thread: a video at rest at its end needs no decoder until it is played from its start
// again, which opens a new one; with the last decoder go the codec libraries.
void Video::releaseAtRest() {
    std::unique_ptr<Decoder> old; // let go after the lock
    {
        std::lock_guard lock(hub_.mutex);
        releasePosted_ = false;
        if (state_ == State::Stopped && pos_ >= endFrame_) old = std::move(dec_);
    }
    if (!old) return;
    old.reset();
#ifdef __GLIBC__
    // The codec's buffers were many and large: what they leave free in the heap goes back too.
    ::malloc_trim(0);
#endif
}

bool Video::open(const std::filesystem::path& file) {
    close();
    if (file.empty()) return false;
    auto decoder = openDecoder(file, sound_, hub_.warn);
    if (!decoder) return false;
    file_ = file;
    install(std::move(decoder), State::Stopped);
    return true;
}

void Video::close() {
    install(nullptr, State::Closed);
}

void Video::seekStart() {
    {
        std::lock_guard lock(hub_.mutex);
        if (state_ == State::Closed) return;
    }
    // Reading the file again from its start is the one seek every MPEG file survives.
    auto decoder = openDecoder(file_, sound_, hub_.warn);
    // If the file cannot be opened again, install gets null and leaves the device closed.
    install(std::move(decoder), State::Stopped);
}

void Video::play() {
    {
        std::lock_guard lock(hub_.mutex);
        if (state_ != State::Stopped || pos_ >= endFrame_) return;
        state_ = State::Playing;
    }
    pump();
}

void Video::stop() {
    std::lock_guard lock(hub_.mutex);
    if (state_ == State::Playing) state_ = State::Stopped;
}

VideoDevice::State Video::state() const {
    std::lock_guard lock(hub_.mutex);
    return state_;
}

void Video::pump() {
    std::lock_guard lock(hub_.mutex);
    if (!dec_) return;
    Decoder& d = *dec_;
    // Counted in frames: half a second in real time, twice the level at which mix asks for more.
    const size_t ahead = hub_.realTime ? kRate / 2 : 8192;
    auto buffered = [&] { return (fifo_.size() - fifoHead_ + d.sound().size()) / 2; };
    while (d.hasSound() && !d.demuxDone() && buffered() < ahead)
        d.readPacket();

    bool due = false;
    if (state_ == State::Playing) {
        while (d.haveNext() && framesAt(d.nextUs()) <= pos_) {
            due = true;
            // The end lies one picture's length after the last picture, so that one is shown for
            // its full time.
            if (!d.advance() && endFrame_ == kNever) endFrame_ = framesAt(d.endUs());
        }
    }
    nextDue_ = d.haveNext() ? framesAt(d.nextUs()) : kNever;

    // Taken after the picture loop, because advance may read packets that bring more sound. The
    // played part is cut off only once it is half the queue or more: with 6000 of 10000 samples
    // played, 4000 are moved.
    if (!d.sound().empty()) {
        if (fifoHead_ > 0 && fifoHead_ * 2 >= fifo_.size()) {
            fifo_.erase(fifo_.begin(), fifo_.begin() + ptrdiff_t(fifoHead_));
            fifoHead_ = 0;
        }
        fifo_.insert(fifo_.end(), d.sound().begin(), d.sound().end());
        d.sound().clear();
    }
    if (due) {
        QImage image = d.picture();
        if (!image.isNull())
            hub_.post([this, image] {
                if (onFrame) onFrame(image);
            });
    }
}

int64_t Video::framesToNextEvent() const {
    if (state_ != State::Playing) return kNever;
    // An overdue picture gives kNever rather than zero or less; it waits for pump, not for the
    // mixer.
    const int64_t next = std::min(nextDue_, endFrame_) - pos_;
    return next > 0 ? next : kNever;
}

void Video::mix(float* out, int frames, float gain) {
    if (state_ != State::Playing) {
        if (dec_ && state_ == State::Stopped && pos_ >= endFrame_ && !releasePosted_ &&
            (restFrames_ += frames) >= kRestFrames) {
            releasePosted_ = true;
            hub_.post([this] { releaseAtRest(); });
        }
        return;
    }
    const size_t n = std::min(size_t(frames) * 2, fifo_.size() - fifoHead_);
    if (out)
        for (size_t i = 0; i < n; ++i)
            out[i] += fifo_[fifoHead_ + i] * gain;
    fifoHead_ += n;
    pos_ += frames;
    if (pos_ >= endFrame_) {
        pos_ = endFrame_;
        state_ = State::Stopped;
    }
    if (hub_.realTime && state_ == State::Playing) {
        const bool hungry = dec_ && dec_->hasSound() && !dec_->demuxDone() &&
                            (fifo_.size() - fifoHead_) / 2 < size_t(kRate / 4);
        if (pos_ >= nextDue_ || hungry) hub_.wantWake = true;
    }
}

} // namespace teien::media
