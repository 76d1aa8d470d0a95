// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The video decoder on FFmpeg, built as a module of its own: the codec libraries are mapped
// only when a game first shows a video.
#include "media/Common.h"
#include "media/Decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QtGlobal>

#include <dlfcn.h>

#include <algorithm>
#include <deque>

namespace teien::media {
namespace {

// Decodes a file's pictures one ahead of the clock and its sound as packets arrive. start opens
// the streams and decodes the first picture into next; each advance moves that one to shown, where
// picture converts it, and decodes its successor. Both the search for pictures and the caller's
// wish for sound read through readPacket, so each may bring in data for the other: compressed
// pictures wait in videoPackets, finished sound in decoded.
class FfmpegDecoder final : public Decoder {
  public:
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
    // A picture's length in microseconds, used where timestamps are of no help and for the end of
    // the last picture.
    int64_t frameUs = 40'000;
    // The timestamp that counts as time zero; it stays unset for good if the first picture has
    // none.
    int64_t firstPts = AV_NOPTS_VALUE;
    int64_t nextAt = 0;
    // Time given to the latest decoded picture; -1 until there is one.
    int64_t lastUs = -1;
    bool waiting = false;
    bool demuxed = false;
    bool videoFlushed = false;
    // Owned here until the decoder takes them; reading ahead for sound can queue many.
    std::deque<AVPacket*> videoPackets;
    std::vector<float> decoded; // sound not yet handed to the mixer

    // start may have failed at any step; the free functions accept the pointers that are still
    // null.
    ~FfmpegDecoder() override {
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
        // Freeing also sets ctx to null, so a codec that does not open is returned as null.
        if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 ||
            avcodec_open2(ctx, codec, nullptr) < 0)
            avcodec_free_context(&ctx);
        return ctx;
    }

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
        AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
        // The rate turned over: 25/1 gives 40000, 30000/1001 gives 33367.
        if (rate.num > 0 && rate.den > 0) frameUs = av_rescale(1'000'000, rate.den, rate.num);
        // A rate above two million pictures a second would round to zero, and stamp needs a
        // positive step to keep times rising.
        if (frameUs <= 0) frameUs = 40'000;

        audioIndex =
            withSound ? av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) : -1;
        if (audioIndex >= 0) audio = openCodec(format->streams[audioIndex]);
        // Sound is optional: if its codec or the resampler cannot be set up, the video goes on
        // without it.
        if (audio) {
            AVChannelLayout stereo, in;
            av_channel_layout_default(&stereo, 2);
            // The stream tells only how many channels it has, so the usual layout for that number
            // is taken.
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
        // With no decoder the index must go too, or readPacket would send sound packets to a null
        // context.
        if (!audio) audioIndex = -1;
        // A file that yields no picture is not a video we can show.
        return decodeNext();
    }

    void drainSound(bool flush) {
        while (avcodec_receive_frame(audio, audioFrame) == 0) {
            resample(audioFrame->extended_data, audioFrame->nb_samples);
            av_frame_unref(audioFrame);
        }
        // No input makes the resampler give up the samples it still holds back; without this the
        // end of the sound would be lost.
        if (flush) resample(nullptr, 0);
    }

    void resample(uint8_t** in, int count) {
        // An upper bound, counting what the resampler holds from before. decoded grows by that
        // much and is then cut to what really came, or back to its old size on an error.
        const int room = swr_get_out_samples(resampler, count);
        if (room <= 0) return;
        const size_t at = decoded.size();
        decoded.resize(at + size_t(room) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(decoded.data() + at);
        const int got = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(in), count);
        decoded.resize(at + size_t(std::max(got, 0)) * 2);
    }

    void readPacket() override {
        if (av_read_frame(format, packet) < 0) {
            // A read error ends the file just as its true end does; the sound decoder is then
            // flushed for its last frames.
            demuxed = true;
            if (audio && avcodec_send_packet(audio, nullptr) >= 0) drainSound(true);
            return;
        }
        if (packet->stream_index == videoIndex) {
            AVPacket* copy = av_packet_alloc();
            if (copy) {
                // Moving leaves packet blank, so the unref below does nothing for a queued picture
                // and frees the data in the other cases.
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
        for (;;) {
            const int r = avcodec_receive_frame(video, next);
            if (r == 0) {
                stamp();
                return waiting = true;
            }
            // Only EAGAIN means that the decoder wants more input; the end of the stream or an
            // error stops the pictures here.
            if (r != AVERROR(EAGAIN)) return waiting = false;
            if (!videoPackets.empty()) {
                AVPacket* p = videoPackets.front();
                // A full decoder leaves the packet in the queue while the loop fetches a picture.
                // After any other result the packet is dropped, so one that cannot be decoded is
                // skipped.
                if (avcodec_send_packet(video, p) == AVERROR(EAGAIN)) continue;
                videoPackets.pop_front();
                av_packet_free(&p);
            } else if (!demuxed) {
                readPacket();
            } else if (!videoFlushed) {
                // Sent once, after the last packet: the decoder then hands out the pictures it was
                // holding back for reordering.
                videoFlushed = true;
                avcodec_send_packet(video, nullptr);
            } else {
                return waiting = false;
            }
        }
    }

    // Times count from the first picture; a picture without a timestamp (the last one of a
    // cut-off file) follows its predecessor by one frame.
    void stamp() {
        int64_t pts = next->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) pts = next->pts;
        // Only the first picture may set the zero point. If it has no timestamp, every later one
        // is spaced by frameUs instead.
        if (firstPts == AV_NOPTS_VALUE && lastUs < 0) firstPts = pts;
        int64_t us = -1;
        if (pts != AV_NOPTS_VALUE && firstPts != AV_NOPTS_VALUE)
            us = av_rescale_q(pts - firstPts, timeBase, AVRational{1, 1'000'000});
        // Times must rise, as the caller waits for each in turn. With a length of 40000, a picture
        // stamped 60000 after one at 80000 is moved to 120000, and so is one without a timestamp,
        // whose us is still -1.
        if (lastUs < 0)
            us = std::max<int64_t>(us, 0);
        else if (us <= lastUs)
            us = lastUs + frameUs;
        nextAt = lastUs = us;
    }

    // Needs an earlier advance, since shown is empty until then. The size stays the same and only
    // the pixel format changes; the scaler is reused while size and format do.
    QImage picture() override {
        const int w = shown->width, h = shown->height;
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(shown->format), w, h,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        QImage image(w, h, QImage::Format_RGB32);
        if (!scaler || image.isNull()) return QImage();
        uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
        // Rows are written at the image's own stride, which may include padding.
        int stride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, shown->data, shown->linesize, 0, h, dst, stride);
        return image;
    }

    bool hasSound() const override { return audio != nullptr; }
    bool demuxDone() const override { return demuxed; }
    bool haveNext() const override { return waiting; }
    std::int64_t nextUs() const override { return nextAt; }
    bool advance() override {
        // The picture that was shown becomes the frame to decode into, which releases its data.
        // shown stays valid even when nothing follows, so the last picture can still be converted.
        std::swap(next, shown);
        return decodeNext();
    }
    // The end of the video only once advance has returned false; before that, merely the end of
    // the latest decoded picture.
    std::int64_t endUs() const override { return lastUs + frameUs; }
    std::vector<float>& sound() override { return decoded; }
};

} // namespace
} // namespace teien::media

extern "C" Q_DECL_EXPORT teien::media::Decoder* teien_open_decoder(const char* path, int sound) {
    // pixman, which FFmpeg's libraries bring in (through librsvg and cairo), allocates at its
    // start what it keeps for as long as it is mapped: loaded again after this module and FFmpeg
    // were let go, it would take that memory again each time. It stays for the life of the
    // program; the rest goes with the module.
    static const bool pinned =
        ::dlopen("libpixman-1.so.0", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    (void)pinned;
    av_log_set_level(AV_LOG_QUIET);
    auto decoder = std::make_unique<teien::media::FfmpegDecoder>();
    if (!decoder->start(path, sound != 0)) return nullptr;
    return decoder.release();
}
