// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/Decoder.h"

#include "platform/Module.h"

#include <mutex>

namespace teien::media {

namespace {

// A decoder holds the module that made it: the codec libraries go with the last video closed,
// so an hour of play holds no more after its videos than before them.
class Held final : public Decoder {
  public:
    Held(std::shared_ptr<Module> module, Decoder* decoder)
        : module_(std::move(module)), decoder_(decoder) {}
    bool hasSound() const override { return decoder_->hasSound(); }
    bool demuxDone() const override { return decoder_->demuxDone(); }
    void readPacket() override { decoder_->readPacket(); }
    bool haveNext() const override { return decoder_->haveNext(); }
    std::int64_t nextUs() const override { return decoder_->nextUs(); }
    bool advance() override { return decoder_->advance(); }
    std::int64_t endUs() const override { return decoder_->endUs(); }
    std::vector<float>& sound() override { return decoder_->sound(); }
    QImage picture() override { return decoder_->picture(); }

  private:
    std::shared_ptr<Module> module_;   // outlives the decoder it made
    std::unique_ptr<Decoder> decoder_; // its code is the module's
};

} // namespace

std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& file, bool sound,
                                     const std::function<void(const std::string&)>& warn) {
    std::string failure;
    std::shared_ptr<Module> module = loadModule(TEIEN_VIDEO_MODULE, failure);
    const auto open =
        module ? reinterpret_cast<TeienOpenDecoder>(module->symbol("teien_open_decoder")) : nullptr;
    if (!open) {
        static std::once_flag said;
        std::call_once(said, [&] {
            if (warn)
                warn("the video module could not be loaded (" +
                     (module ? std::string("no teien_open_decoder") : failure) +
                     "): videos are not shown");
        });
        return nullptr;
    }
    Decoder* decoder = open(file.c_str(), sound ? 1 : 0);
    if (!decoder) return nullptr;
    return std::make_unique<Held>(std::move(module), decoder);
}

} // namespace teien::media
