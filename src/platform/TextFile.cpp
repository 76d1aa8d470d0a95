// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextFile.h"

#include "platform/Sjis.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace teien {

// Reads text data by lines or by comma-separated fields, from a position that moves forward with
// each read; reading at the end throws ReadError. Lines end at CR or CR LF, so a lone LF stays in
// the line's text, whereas an unquoted field also ends at a lone LF. The number and flag readers
// build on readField and add the line number to their own errors.
std::string LineReader::readLine() {
    if (atEnd()) throw ReadError("Input past end of file");
    const std::string& data = *data_;
    std::size_t cr = data.find('\r', pos_);
    std::string line;
    if (cr == std::string::npos) {
        line = data.substr(pos_);
        pos_ = data.size();
    } else {
        line = data.substr(pos_, cr - pos_);
        pos_ = cr + 1;
        if (pos_ < data.size() && data[pos_] == '\n') ++pos_;
    }
    return line;
}

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
// A field as a message quotes it: decoded, and short even when the field is a megabyte.
std::string quoted(const std::string& field) {
    constexpr std::size_t kMax = 40;
    std::size_t end = 0;
    while (end < field.size()) {
        const std::size_t step = sjis::isLeadByte(static_cast<unsigned char>(field[end])) ? 2 : 1;
        if (end + step > kMax) break; // never half a double-byte character
        end += step;
    }
    // A lead byte at the very end still counts as two, which puts end one past the size.
    end = std::min(end, field.size());
    return "\"" + sjis::toUtf8(field.substr(0, end)) + (end < field.size() ? "…\"" : "\"");
}
} // namespace

// Leading blanks are skipped, and after the text at most one separator is consumed, so "a,,b"
// gives "a", an empty field and "b". A comma or line end inside quotes is part of the text.
Field FieldReader::readField() {
    while (pos_ < data_.size() && isBlank(data_[pos_]))
        ++pos_;
    if (atEnd()) throw ReadError("Input past end of file");
    Field f;
    auto consumeEnd = [&] {
        if (pos_ >= data_.size()) return;
        if (data_[pos_] == ',') {
            ++pos_;
        } else if (data_[pos_] == '\r') {
            ++pos_;
            if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
        } else if (data_[pos_] == '\n') {
            ++pos_;
        }
    };
    if (data_[pos_] == '"') {
        f.quoted = true;
        std::size_t close = data_.find('"', pos_ + 1);
        // Without a closing quote the rest of the data is the field.
        if (close == std::string::npos) close = data_.size();
        f.text = data_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close < data_.size() ? close + 1 : close;
        while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_]))
            ++pos_;
        consumeEnd();
        return f;
    }
    std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !isLineEnd(data_[pos_]))
        ++pos_;
    std::size_t end = pos_;
    while (end > start && isBlank(data_[end - 1]))
        --end;
    f.text = data_.substr(start, end - start);
    consumeEnd();
    return f;
}

// Takes the number at the start and ignores what follows: "12abc" gives 12, while "abc" and "-"
// return false and leave value as it was.
bool parseLeadingNumber(const std::string& text, double& value) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    bool any = i > digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t frac = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        any = any || i > frac;
    }
    if (!any) return false;
    // Only the scanned characters reach strtod, so "1e5" gives 1. In the default rounding mode
    // halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    value = std::nearbyint(std::strtod(text.substr(start, i - start).c_str(), nullptr));
    return true;
}

std::int64_t FieldReader::readNumber(std::int64_t min, std::int64_t max) {
    // Taken before the read, which may step past the line end and would then name the following
    // line.
    int at = line();
    Field f = readField();
    if (f.text.empty()) {
        // An empty field counts as 0, which still has to lie in the range: with min 1 it throws.
        if (min > 0 || max < 0)
            throw ReadError("line " + std::to_string(at) + ": value out of range");
        return 0;
    }
    double v = 0;
    if (!parseLeadingNumber(f.text, v))
        throw ReadError("line " + std::to_string(at) + ": not a number: " + quoted(f.text));
    if (v < static_cast<double>(min) || v > static_cast<double>(max))
        throw ReadError("line " + std::to_string(at) + ": value out of range: " + quoted(f.text));
    return static_cast<std::int64_t>(v);
}

bool FieldReader::readFlag() {
    int at = line();
    Field f = readField();
    if (f.text == "#TRUE#") return true;
    if (f.text == "#FALSE#") return false;
    throw ReadError("line " + std::to_string(at) + ": not #TRUE# or #FALSE#: " + quoted(f.text));
}

int FieldReader::line() const {
    int n = 1;
    for (std::size_t i = 0; i < pos_ && i < data_.size(); ++i) {
        // CR LF counts once, at its LF; a CR counts only when no LF follows.
        if (data_[i] == '\n' ||
            (data_[i] == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n')))
            ++n;
    }
    return n;
}

} // namespace teien
