// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/Translation.h"

#include "platform/GameFolder.h"
#include "platform/Render.h"
#include "platform/TextLayout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <array>
#include <climits>

namespace teien::translation {

namespace {
// Applies one pack to what the player draws. The constructor settles the font family, the way
// lines wrap and whether there are pictures; later calls only read these. find gives the text for
// a scenario offset, drawn makes the control that shows it, and lines and overflow measure it in
// the same family and pixel size. designPicture loads pictures when first asked and keeps them.
std::string baseOf(const std::string& language) {
    return language.substr(0, language.find_first_of("_-@"));
}

// The game shows a page as lines each ending in CR LF; its entry joins them with LF.
std::string entryText(const std::string& shown) {
    std::string out;
    out.reserve(shown.size());
    std::size_t end = shown.size();
    // Without its last CR LF, "A\r\nB\r\n" becomes "A\nB", the form in which entries are hashed. A
    // caption without line ends passes unchanged, and so does a lone CR.
    if (end >= 2 && shown.compare(end - 2, 2, "\r\n") == 0) end -= 2;
    for (std::size_t i = 0; i < end; ++i) {
        if (shown[i] == '\r' && i + 1 < end && shown[i + 1] == '\n') continue;
        out += shown[i];
    }
    return out;
}
} // namespace

// Only the part before "_", "-" or "@" counts, so "zh_CN" is found as "zh". A language not listed
// is taken to use spaces.
bool WrittenWithSpaces(const std::string& language) {
    static const std::array<const char*, 8> without = {"ja", "zh", "th",  "lo",
                                                       "km", "my", "yue", "wuu"};
    const std::string base = baseOf(language);
    for (const char* l : without)
        if (base == l) return false;
    return true;
}

std::string FamilyFor(const std::string& language) {
    const std::string base = baseOf(language);
    // The design's font has the kana and kanji; Qt finds other glyphs in the system's fonts.
    if (base == "ja" || base == "zh" || base == "ko" || base == "yue" || base == "wuu")
        return designFontFamily();
    return "DejaVu Sans";
}

Translation::Translation(Pack pack) : pack_(std::move(pack)) {
    words_ = WrittenWithSpaces(pack_.language);
    family_ = FamilyFor(pack_.language);
    if (!pack_.font.empty()) {
        // Read by the path's own bytes: a pack's file names need not be UTF-8.
        try {
            const std::string bytes = readFileBytes(pack_.font);
            // On failure Qt returns -1 and then lists no families, so the family set above stays
            // in use.
            fontId_ = QFontDatabase::addApplicationFontFromData(
                QByteArray(bytes.data(), qsizetype(bytes.size())));
            const QStringList families = QFontDatabase::applicationFontFamilies(fontId_);
            if (!families.isEmpty()) family_ = families.front().toStdString();
        } catch (const std::system_error&) {
        }
    }
    std::error_code ec;
    // symlink_status does not follow links, so a pictures folder that is itself a link counts as
    // none.
    pictures_ = std::filesystem::symlink_status(pack_.folder / "pictures", ec).type() ==
                std::filesystem::file_type::directory;
}

Translation::~Translation() {
    if (fontId_ >= 0) QFontDatabase::removeApplicationFont(fontId_);
}

const std::string* Translation::find(std::size_t offset, const std::string& source) const {
    const auto it = pack_.entries.find(offset);
    if (it == pack_.entries.end()) return nullptr;
    const PackEntry& e = it->second;
    // The hash guards against a changed scenario, where the same offset may hold other text. The
    // pointer returned leads into pack_ and lasts as long as this object.
    if (e.fuzzy || e.translation.empty() || SourceHash(entryText(source)) != e.sourceHash)
        return nullptr;
    return &e.translation;
}

QFont Translation::font(const Control& box) const {
    QFont f(QString::fromStdString(family_));
    // Qt accepts only pixel sizes above zero, hence the fallback.
    f.setPixelSize(box.font.pixelSize > 0 ? box.font.pixelSize : 12);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

Control Translation::drawn(const Control& original, const std::string& text) const {
    Control c = original;
    c.caption = text;
    c.font.family = family_;
    c.wrapWords = words_;
    c.fitLines = true;
    return c;
}

std::vector<QString> Translation::lines(const Control& box, const std::string& text) const {
    // The area to keep clear is moved so that the box's own corner is the origin: with the box at
    // 100, an area starting at 130 starts at 30.
    return WrapAround(QString::fromStdString(text), QFontMetrics(font(box)), box.width, words_,
                      box.keepClear.translated(-box.absLeft(), -box.absTop()));
}

int Translation::overflow(const Control& box, const std::string& text) const {
    const int height = QFontMetrics(font(box)).height();
    // Only whole lines count: a height of 50 with lines of 16 fits 3, so 5 lines overflow by 2. A
    // line height of 0 fits none.
    const int fit = height > 0 ? box.height / height : 0;
    return std::max(0, int(lines(box, text).size()) - fit);
}

const QImage& Translation::designPicture(const std::string& controlName,
                                         const std::string& drawnFrom) const {
    const auto known = design_.find(controlName);
    if (known != design_.end()) return known->second;
    // The entry is made before loading, so a picture that is missing is remembered as a null image
    // and not looked for again. References into a std::map stay valid as others are added.
    QImage& image = design_[controlName];
    if (!pictures_) return image;
    const auto load = [this, &image](const std::filesystem::path& file) {
        if (!WithinPack(pack_.folder, file)) return false;
        try {
            const std::string bytes = readFileBytes(file);
            return image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                      int(std::min<std::size_t>(bytes.size(), INT_MAX)));
        } catch (const std::system_error&) {
            return false;
        }
    };
    if (!drawnFrom.empty())
        if (const auto file = picture(drawnFrom); !file.empty() && load(file)) return image;
    // Reached also when the replacement above exists but cannot be decoded. The first of the three
    // that loads is used.
    for (const char* ext : {".png", ".jpg", ".bmp"})
        if (load(pack_.folder / "pictures" / "design" / (controlName + ext))) break;
    return image;
}

std::filesystem::path Translation::picture(const std::string& gamePath) const {
    if (!pictures_) return {};
    const std::filesystem::path file = GameFolder(pack_.folder / "pictures").find(gamePath);
    // A file that fails the check is reported as empty, the same as having no replacement.
    return WithinPack(pack_.folder, file) ? file : std::filesystem::path();
}

} // namespace teien::translation
