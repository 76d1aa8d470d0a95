// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/MusicCache.h"

#include "media/Common.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace teien::media {

namespace {

// Keeps rendered songs on disk as raw float samples behind a fixed header, and mixes them back
// into an output buffer. A song's bytes, its soundfont and the settings are hashed into a key that
// names the file. A recording goes to a temporary file, gets its real header last and is then
// renamed into place, so a half-written pass does not appear under a kept name. Opening checks the
// header and size, and the first time also the checksum, and deletes what fails. File times order
// the songs for trimming, which runs before a new recording.
constexpr char kMagic[8] = {'T', 'E', 'I', 'E', 'N', 'M', 'U', 'S'};
constexpr uint32_t kVersion = 1;
// One frame is two interleaved floats, left and right, so 8 bytes.
constexpr int64_t kFrameBytes = 2 * sizeof(float);
constexpr int kBlockFrames = 8192;

// Native byte order: a cache never leaves the machine that made it.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t rate;
    uint64_t frames;
    uint64_t checksum;
};
// The struct is written and read raw, and samples start right after it. With 32 bytes of header,
// frame 100 lies at byte 32 + 100 * 8 = 832.
static_assert(sizeof(Header) == 32);

// A write may take only part of the data, so the loop goes on from where the last one stopped.
bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Bytes read at offset until size or the end of the file.
size_t readAt(int fd, void* data, size_t size, off_t offset) {
    char* p = static_cast<char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, p + done, size - done, offset + off_t(done));
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

} // namespace

// Takes ownership of fd, which the destructor closes.
CachedSong::CachedSong(int fd, int64_t frames) : fd_(fd), frames_(frames) {
    posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

CachedSong::~CachedSong() {
    ::close(fd_);
}

// Adds to what out already holds, so several sources can share one buffer. Frames past the end of
// the song leave out untouched.
void CachedSong::mixAt(int64_t pos, float* out, int frames, float gain) {
    while (frames > 0 && pos < frames_) {
        const int64_t held = int64_t(buffer_.size() / 2);
        if (pos < bufferStart_ || pos >= bufferStart_ + held) {
            // Near the end only the rest is asked for: in a song of 20000 frames, pos 19000 wants
            // 1000 rather than 8192.
            const int64_t want = std::min<int64_t>(kBlockFrames, frames_ - pos);
            buffer_.resize(size_t(want) * 2);
            const size_t got = readAt(fd_, buffer_.data(), size_t(want * kFrameBytes),
                                      off_t(sizeof(Header) + pos * kFrameBytes));
            // The division drops a frame cut in half: 20 bytes read make 2 whole frames, so 4
            // floats.
            buffer_.resize(got / kFrameBytes * 2);
            bufferStart_ = pos;
            // A file cut short under us plays silence from there.
            if (buffer_.empty()) {
                // Shortening the song here means later calls at or past this position return
                // without reading again.
                frames_ = pos;
                return;
            }
            continue;
        }
        const int64_t offset = pos - bufferStart_;
        const int n = int(std::min<int64_t>(frames, held - offset));
        const float* from = buffer_.data() + offset * 2;
        for (int i = 0; i < n * 2; ++i)
            out[i] += from[i] * gain;
        out += size_t(n) * 2;
        pos += n;
        frames -= n;
    }
}

// Running hash of the samples alone, fed by append(); the header is left out because the result is
// stored in it.
struct SongRecording::Checksum {
    XXH3_state_t* state = XXH3_createState();
    Checksum() { XXH3_64bits_reset(state); }
    ~Checksum() { XXH3_freeState(state); }
};

SongRecording::SongRecording(fs::path temp, fs::path final, int fd)
    : temp_(std::move(temp)), final_(std::move(final)), fd_(fd),
      sum_(std::make_unique<Checksum>()) {}

// A recording dropped before finish() takes its temporary file with it. After finish() has closed
// the file fd_ is -1 and nothing is left to do here.
SongRecording::~SongRecording() {
    if (fd_ < 0) return;
    ::close(fd_);
    std::error_code ec;
    fs::remove(temp_, ec);
}

bool SongRecording::append(const float* samples, int frames) {
    if (failed_ || fd_ < 0) return false;
    const size_t bytes = size_t(frames) * kFrameBytes;
    // A failed write is remembered, since part of the block may be in the file; later appends and
    // finish() then refuse. The hash and frame count advance only after a whole block is written.
    if (!writeAll(fd_, samples, bytes)) return !(failed_ = true);
    XXH3_64bits_update(sum_->state, samples, bytes);
    frames_ += frames;
    return true;
}

// Opens the unfinished file through a descriptor of its own, which stays valid when finish()
// renames the file. It starts with 0 frames, so mixAt() adds nothing while that count stands.
std::unique_ptr<CachedSong> SongRecording::reader() const {
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<CachedSong>(fd, 0);
}

bool SongRecording::finish() {
    if (failed_ || fd_ < 0) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.rate = kRate;
    h.frames = uint64_t(frames_);
    h.checksum = XXH3_64bits_digest(sum_->state);
    // Until this write the file starts with zeros, which open() would reject for the wrong magic.
    const bool written = ::pwrite(fd_, &h, sizeof h, 0) == ssize_t(sizeof h);
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    std::error_code ec;
    // Both paths are in the cache folder, so the rename replaces any earlier file of this key in
    // one step.
    if (written && closed) fs::rename(temp_, final_, ec);
    if (!written || !closed || ec) {
        fs::remove(temp_, ec);
        return false;
    }
    return true;
}

MusicCache::MusicCache(fs::path folder, uint64_t limitBytes)
    : folder_(std::move(folder)), limit_(limitBytes) {}

// Returns an empty key when the soundfont can't be examined; open() and record() both refuse such
// a key.
std::string MusicCache::keyOf(const std::vector<uint8_t>& song, const fs::path& soundfont,
                              const std::string& settings) {
    struct stat st {};
    if (::stat(soundfont.c_str(), &st) != 0) return "";
    std::error_code ec;
    const fs::path where = fs::weakly_canonical(soundfont, ec);
    // A soundfont replaced in place has a new size or time.
    const std::string font = (ec ? soundfont : where).string() + '\0' + std::to_string(st.st_size) +
                             '\0' + std::to_string(st.st_mtim.tv_sec) + '.' +
                             std::to_string(st.st_mtim.tv_nsec);
    XXH3_state_t* state = XXH3_createState();
    XXH3_128bits_reset(state);
    // The zero bytes keep neighbouring fields apart, so "ab" then "c" doesn't hash like "a" then
    // "bc". The format version is part of the key too.
    const std::string head =
        "teien music " + std::to_string(kVersion) + '\0' + settings + '\0' + font + '\0';
    XXH3_128bits_update(state, head.data(), head.size());
    XXH3_128bits_update(state, song.data(), song.size());
    const XXH128_hash_t h = XXH3_128bits_digest(state);
    XXH3_freeState(state);
    char hex[33];
    std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return hex;
}

fs::path MusicCache::file(const std::string& key) const {
    return folder_ / (key + ".pcm");
}

std::unique_ptr<CachedSong> MusicCache::open(const std::string& key) {
    if (key.empty()) return nullptr;
    const fs::path path = file(key);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto damaged = [&] {
        ::close(fd);
        std::error_code ec;
        fs::remove(path, ec);
        // Forgetting the key makes a later recording under the same name go through the full
        // checksum again.
        std::lock_guard lock(mutex_);
        checked_.erase(key);
        return nullptr;
    };
    Header h{};
    struct stat st {};
    // The size must match the frame count exactly: 48000 frames need 32 + 384000 = 384032 bytes.
    if (readAt(fd, &h, sizeof h, 0) != sizeof h || ::fstat(fd, &st) != 0 ||
        std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion ||
        h.rate != uint32_t(kRate) ||
        uint64_t(st.st_size) != sizeof h + h.frames * uint64_t(kFrameBytes))
        return damaged();
    // Reading the whole file is costly, so it is done once per key for the life of this cache
    // object. The lock is not held during the read.
    if (!checked(key)) {
        XXH3_state_t* state = XXH3_createState();
        XXH3_64bits_reset(state);
        std::vector<char> block(1 << 18);
        off_t at = sizeof h;
        size_t n;
        while ((n = readAt(fd, block.data(), block.size(), at)) > 0) {
            XXH3_64bits_update(state, block.data(), n);
            at += off_t(n);
        }
        const bool ok = XXH3_64bits_digest(state) == h.checksum && at == st.st_size;
        XXH3_freeState(state);
        if (!ok) return damaged();
        trust(key);
    }
    // Its time says when it was last played, for trim().
    ::futimens(fd, nullptr);
    return std::make_unique<CachedSong>(fd, int64_t(h.frames));
}

bool MusicCache::checked(const std::string& key) {
    std::lock_guard lock(mutex_);
    return checked_.count(key) > 0;
}

void MusicCache::trust(const std::string& key) {
    std::lock_guard lock(mutex_);
    checked_.insert(key);
}

// Returns null when no recording can be made. The new song's size is unknown at this point, so
// trim() makes no room for it and the folder can exceed its limit until the next call.
std::unique_ptr<SongRecording> MusicCache::record(const std::string& key) {
    if (key.empty()) return nullptr;
    trim();
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return nullptr;
    fs::path temp = folder_ / (key + ".tmp-" + std::to_string(::getpid()));
    // Never through a link or over another pass's file: the song then plays live.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    // Holds the header's place, so that appended samples land at the offset mixAt() reads from.
    const Header blank{};
    if (!writeAll(fd, &blank, sizeof blank)) {
        ::close(fd);
        fs::remove(temp, ec);
        return nullptr;
    }
    return std::make_unique<SongRecording>(std::move(temp), file(key), fd);
}

// Looks only for the file by name; its contents are checked in open().
bool MusicCache::has(const std::string& key) const {
    std::error_code ec;
    return fs::is_regular_file(file(key), ec);
}

// A folder that can't be listed counts as empty. Exactly at the limit this is true, while trim()
// removes nothing until the total is above it.
bool MusicCache::full() const {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".pcm" && entry.is_regular_file(ec))
            if (const uint64_t size = entry.file_size(ec); !ec) total += size;
    return total >= limit_;
}

void MusicCache::trim() {
    struct Kept {
        fs::path path;
        fs::file_time_type used;
        uint64_t size;
    };
    std::vector<Kept> kept;
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        // A pass whose program was killed before it ended is left half written.
        const std::string name = entry.path().filename().string();
        if (const size_t at = name.find(".tmp-"); at != std::string::npos) {
            const long pid = std::strtol(name.c_str() + at + 5, nullptr, 10);
            // Signal 0 sends nothing and only probes the process. ESRCH alone proves it is gone; a
            // refusal for lack of permission means it still runs, and its file stays.
            if (pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                fs::remove(entry.path(), ec);
            continue;
        }
        if (entry.path().extension() != ".pcm" || !entry.is_regular_file(ec)) continue;
        const uint64_t size = entry.file_size(ec);
        if (ec) continue;
        kept.push_back({entry.path(), entry.last_write_time(ec), size});
        total += size;
    }
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    // Least recently played goes first: with a limit of 100 and three songs of 40, one is removed
    // and 80 remain. A song that is playing can still be read through its open descriptor after
    // removal.
    for (const Kept& k : kept) {
        if (total <= limit_) break;
        if (fs::remove(k.path, ec)) total -= k.size;
    }
}

} // namespace teien::media
