// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Arguments.h"

namespace teien {

namespace {
// Turns the command line into text without losing undecodable bytes. An argument that survives
// decoding and re-encoding is listed as text; otherwise its bytes go into raw_ and one private-use
// character stands in the list, its offset from U+E000 being the index that bytes() looks up.
constexpr char16_t kFirstPlaceholder = 0xE000;
constexpr char16_t kLastPlaceholder = 0xF8FF;
} // namespace

Arguments::Arguments(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        const std::string raw = argv[i];
        const QString text = QString::fromLocal8Bit(raw);
        if (text.toLocal8Bit().toStdString() == raw) {
            list_ << text;
            continue;
        }
        const auto eq = raw.find('=');
        // For "--name=value" with undecodable bytes, only the value is replaced, so the parser
        // still sees the option's name.
        if (raw.rfind("--", 0) == 0 && eq != std::string::npos)
            list_ << QString::fromLocal8Bit(raw.substr(0, eq + 1)) + keep(raw.substr(eq + 1));
        else
            list_ << keep(raw);
    }
}

QString Arguments::keep(const std::string& raw) {
    // The range has room for 6400 entries; past that, the argument is decoded with loss.
    if (kFirstPlaceholder + raw_.size() > kLastPlaceholder) return QString::fromLocal8Bit(raw);
    raw_.push_back(raw);
    return QString(QChar(char16_t(kFirstPlaceholder + raw_.size() - 1)));
}

std::string Arguments::bytes(const QString& value) const {
    if (value.size() == 1) {
        const char16_t c = value.front().unicode();
        if (c >= kFirstPlaceholder && std::size_t(c - kFirstPlaceholder) < raw_.size())
            return raw_[c - kFirstPlaceholder];
    }
    return value.toLocal8Bit().toStdString();
}

} // namespace teien
