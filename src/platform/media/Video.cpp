/*
 * Plays one video file against a clock counted in sound frames. FFmpeg reads and decodes it inside
 * Decoder, which yields pictures with start times and stereo float sound. pump() decodes ahead,
 * moves the sound to fifo_ and posts the picture due at pos_ to onFrame; mix() adds fifo_ to the
 * output and moves pos_ on, which makes later pictures due. open() must succeed before play() has
 * an effect, and pump() has to be called again as pos_ advances. The state is shared under
 * hub_.mutex, which mix() and framesToNextEvent() do not take themselves.
 */
#include "platform/media/Video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QImage>

#include <algorithm>
#include <deque>

namespace teien::media {

// Owns the FFmpeg objects of one open file. The destructor accepts those still null, so a start()
// that fails halfway needs no cleanup of its own.
struct Video::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwrContext* resampler = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* audioFrame = nullptr;
    AVFrame* next = nullptr;  // decoded, not yet due
    AVFrame* shown = nullptr; // the latest due picture, waiting to be converted
    int videoIndex = -1;
    int audioIndex = -1;
    AVRational timeBase{1, 90000};
    // Length of one picture in microseconds; 40'000, or 25 pictures a second, stands when the file
    // states no usable rate.
    int64_t frameUs = 40'000;
    int64_t firstPts = AV_NOPTS_VALUE;
    int64_t nextUs = 0;
    // Start of the picture stamped last; -1 until there is one, which is how stamp() knows the
    // first.
    int64_t lastUs = -1;
    bool haveNext = false;
    bool demuxDone = false;
    bool videoFlushed = false;
    // Filled while pump() reads ahead for sound, and kept in file order until decodeNext() wants
    // them.
    std::deque<AVPacket*> videoPackets;
    std::vector<float> sound; // decoded sound not yet handed to the mixer

    ~Decoder() {
        for (AVPacket* p : videoPackets)
            av_packet_free(&p);
        av_packet_free(&packet);
        av_frame_free(&audioFrame);
        av_frame_free(&next);
        av_frame_free(&shown);
        sws_freeContext(scaler);
        swr_free(&resampler);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        avformat_close_input(&format);
    }

    static AVCodecContext* openCodec(AVStream* stream) {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) return nullptr;
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        if (!ctx) return nullptr;
        ctx->thread_count = 1; // same pictures, same order, every run
        // avcodec_free_context also sets ctx to null, so a failed open returns null.
        if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 ||
            avcodec_open2(ctx, codec, nullptr) < 0)
            avcodec_free_context(&ctx);
        return ctx;
    }

    // False leaves an object fit only to be destroyed. Missing or undecodable sound is no failure:
    // the video then plays silently.
    bool start(const std::filesystem::path& file, bool withSound) {
        packet = av_packet_alloc();
        audioFrame = av_frame_alloc();
        next = av_frame_alloc();
        shown = av_frame_alloc();
        if (!packet || !audioFrame || !next || !shown) return false;
        if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return false;
        if (avformat_find_stream_info(format, nullptr) < 0) return false;
        videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoIndex < 0) return false;
        AVStream* vs = format->streams[videoIndex];
        video = openCodec(vs);
        if (!video) return false;
        timeBase = vs->time_base;
        // For 30000/1001 pictures a second, frameUs becomes 1'000'000 * 1001 / 30000, rounded to
        // 33'367.
        AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameUs = av_rescale(1'000'000, rate.den, rate.num);
        if (frameUs <= 0) frameUs = 40'000;

        audioIndex =
            withSound ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) : -1;
        if (audioIndex >= 0) audio = openCodec(format->streams[audioIndex]);
        if (audio) {
            AVChannelLayout stereo, in;
            av_channel_layout_default(&stereo, 2);
            // Some streams give a channel count without a layout; the resampler gets the default
            // layout for that count.
            if (audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&in, audio->ch_layout.nb_channels);
            else
                av_channel_layout_copy(&in, &audio->ch_layout);
            if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, kRate, &in,
                                    audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0 ||
                swr_init(resampler) < 0) {
                swr_free(&resampler);
                avcodec_free_context(&audio);
            }
            av_channel_layout_uninit(&in);
        }
        // Packet stream numbers are never negative, so -1 keeps readPacket() from sending sound to
        // a null codec.
        if (!audio) audioIndex = -1;
        // A file that yields no picture is not a video we can show.
        return decodeNext();
    }

    void drainSound(bool flush) {
        while (avcodec_receive_frame(audio, audioFrame) == 0) {
            resample(audioFrame->extended_data, audioFrame->nb_samples);
            av_frame_unref(audioFrame);
        }
        if (flush) resample(nullptr, 0);
    }

    // A null input with count 0 draws out the tail the resampler still holds.
    void resample(uint8_t** in, int count) {
        const int room = swr_get_out_samples(resampler, count);
        if (room <= 0) return;
        const size_t at = sound.size();
        // room is an upper bound, trimmed afterwards. With room 2060 and 2048 converted, sound
        // grows by 4120 floats and is cut back to 4096 new ones.
        sound.resize(at + size_t(room) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(sound.data() + at);
        const int got = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(in), count);
        sound.resize(at + size_t(std::max(got, 0)) * 2);
    }

    void readPacket() {
        if (av_read_frame(format, packet) < 0) {
            demuxDone = true;
            // A null packet makes the codec give up the frames it was holding back.
            if (audio && avcodec_send_packet(audio, nullptr) >= 0) drainSound(true);
            return;
        }
        if (packet->stream_index == videoIndex) {
            AVPacket* copy = av_packet_alloc();
            if (copy) {
                // The reference moves to the queue and leaves packet blank, so the unref at the
                // end does nothing to it.
                av_packet_move_ref(copy, packet);
                videoPackets.push_back(copy);
            }
        } else if (packet->stream_index == audioIndex) {
            if (avcodec_send_packet(audio, packet) >= 0) drainSound(false);
        }
        av_packet_unref(packet);
    }

    // Decodes the picture after the current one into next; false at the end of the stream.
    bool decodeNext() {
        // The decoder is asked for a picture first and fed only when it wants input, as one packet
        // may yield no picture or several.
        for (;;) {
            const int r = avcodec_receive_frame(video, next);
            if (r == 0) {
                stamp();
                return haveNext = true;
            }
            if (r != AVERROR(EAGAIN)) return haveNext = false;
            if (!videoPackets.empty()) {
                AVPacket* p = videoPackets.front();
                // The packet stays at the front when the decoder is full, and is sent again once a
                // picture has been taken out.
                if (avcodec_send_packet(video, p) == AVERROR(EAGAIN)) continue;
                videoPackets.pop_front();
                av_packet_free(&p);
            } else if (!demuxDone) {
                readPacket();
            } else if (!videoFlushed) {
                // Sent once, this empty packet releases the pictures the decoder delayed for
                // reordering.
                videoFlushed = true;
                avcodec_send_packet(video, nullptr);
            } else {
                return haveNext = false;
            }
        }
    }

    // Times count from the first picture; a picture without a timestamp (the last one of a
    // cut-off file) follows its predecessor by one frame.
    void stamp() {
        int64_t pts = next->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = next->pts;
        if (firstPts == AV_NOPTS_VALUE && lastUs < 0) firstPts = pts;
        int64_t us = -1;
        if (pts != AV_NOPTS_VALUE && firstPts != AV_NOPTS_VALUE)
            us = av_rescale_q(pts - firstPts, timeBase, AVRational{1, 1'000'000});
        // Start times must rise strictly. In a 1/90000 time base, 3600 ticks after the first
        // picture is 40'000 us; if the predecessor was also at 40'000, this one moves to 40'000 +
        // frameUs. A missing timestamp arrives as -1 and takes the same path.
        if (lastUs < 0)
            us = std::max<int64_t>(us, 0);
        else if (us <= lastUs)
            us = lastUs + frameUs;
        nextUs = lastUs = us;
    }

    QImage picture() {
        const int w = shown->width, h = shown->height;
        // The cached context is reused while size and format stay the same and rebuilt when they
        // change within the file.
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(shown->format), w, h,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        QImage image(w, h, QImage::Format_RGB32);
        if (!scaler || image.isNull()) return QImage();
        uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
        int stride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, shown->data, shown->linesize, 0, h, dst, stride);
        return image;
    }
};

Video::Video(Hub& hub, bool sound) : hub_(hub), sound_(sound) {
    av_log_set_level(AV_LOG_QUIET);
}

// Defined here because unique_ptr needs the complete Decoder to delete it.
Video::~Video() = default;

void Video::install(std::unique_ptr<Decoder> decoder, State state) {
    // Declared before the lock and so destroyed after it is released: freeing the old decoder does
    // not hold up the mixer.
    std::unique_ptr<Decoder> old;
    std::lock_guard lock(hub_.mutex);
    old = std::move(dec_);
    dec_ = std::move(decoder);
    // A null decoder means Closed whatever state was asked for; seekStart() relies on this when
    // reopening fails.
    state_ = dec_ ? state : State::Closed;
    pos_ = 0;
    nextDue_ = dec_ ? 0 : kNever;
    endFrame_ = kNever;
    fifo_.clear();
    fifoHead_ = 0;
}

// The old video is closed first, so a failed open leaves nothing loaded. Opening and decoding the
// first picture happen without the lock.
bool Video::open(const std::filesystem::path& file) {
    close();
    if (file.empty()) return false;
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->start(file, sound_)) return false;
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
    auto decoder = std::make_unique<Decoder>();
    if (!decoder->start(file_, sound_)) decoder.reset();
    install(std::move(decoder), State::Stopped);
}

void Video::play() {
    {
        std::lock_guard lock(hub_.mutex);
        // A video that reached its end stays stopped until seekStart() or open() resets pos_.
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
    // Half a second of sound when running in real time, otherwise 8192 frames.
    const size_t ahead = hub_.realTime ? kRate / 2 : 8192;
    auto buffered = [&] { return (fifo_.size() - fifoHead_ + d.sound.size()) / 2; };
    while (d.audio && !d.demuxDone && buffered() < ahead)
        d.readPacket();

    bool due = false;
    if (state_ == State::Playing) {
        // When several pictures have come due, the loop passes over the earlier ones and just the
        // latest is converted.
        while (d.haveNext && framesAt(d.nextUs) <= pos_) {
            std::swap(d.next, d.shown);
            due = true;
            // With no picture left, the end is the last one's start plus its length: 960'000 +
            // 40'000 us ends at one second.
            if (!d.decodeNext() && endFrame_ == kNever) endFrame_ = framesAt(d.lastUs + d.frameUs);
        }
    }
    nextDue_ = d.haveNext ? framesAt(d.nextUs) : kNever;

    if (!d.sound.empty()) {
        // Played sound is erased only once it fills half the buffer, so no more is moved than is
        // removed.
        if (fifoHead_ > 0 && fifoHead_ * 2 >= fifo_.size()) {
            fifo_.erase(fifo_.begin(), fifo_.begin() + ptrdiff_t(fifoHead_));
            fifoHead_ = 0;
        }
        fifo_.insert(fifo_.end(), d.sound.begin(), d.sound.end());
        d.sound.clear();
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
    // At pos_ 1000 with a picture due at 1920 and no known end, the answer is 920. An event at or
    // behind pos_ gives kNever.
    const int64_t next = std::min(nextDue_, endFrame_) - pos_;
    return next > 0 ? next : kNever;
}

void Video::mix(float* out, int frames) {
    if (state_ != State::Playing) return;
    // When sound runs short the rest of out is left as it was, but pos_ still moves by the full
    // count, so the pictures keep going. A null out consumes the sound unheard.
    const size_t n = std::min(size_t(frames) * 2, fifo_.size() - fifoHead_);
    if (out)
        for (size_t i = 0; i < n; ++i)
            out[i] += fifo_[fifoHead_ + i];
    fifoHead_ += n;
    pos_ += frames;
    if (pos_ >= endFrame_) {
        pos_ = endFrame_;
        state_ = State::Stopped;
    }
    if (hub_.realTime && state_ == State::Playing) {
        // Hungry below a quarter of a second, while pump() fills to half a second, so wakes are
        // spaced out.
        const bool hungry = dec_ && dec_->audio && !dec_->demuxDone &&
                            (fifo_.size() - fifoHead_) / 2 < size_t(kRate / 4);
        if (pos_ >= nextDue_ || hungry) hub_.wantWake = true;
    }
}

} // namespace teien::media
