// SPDX-FileCopyrightText: 2026 The Teien developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two reading rules every text file of a game shares: lines end at CR (with an LF right
// after it), and the small record files are read field by field.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace teien {

// A read past the end of a file, or a field that does not fit what it is read into.
class ReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LineReader {
  public:
    LineReader() = default;
    explicit LineReader(std::string bytes)
        : data_(std::make_shared<const std::string>(std::move(bytes))) {}
    // Reads bytes that others keep too: opening a long story copies nothing.
    explicit LineReader(std::shared_ptr<const std::string> bytes) : data_(std::move(bytes)) {}

    bool atEnd() const { return pos_ >= data_->size(); }
    // The bytes up to the next CR; the CR and an LF right after it are dropped, a lone LF
    // stays part of the line. Throws ReadError at the end of the file.
    std::string readLine();
    void rewind() { pos_ = 0; }
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos < data_->size() ? pos : data_->size(); }
    const std::string& bytes() const { return *data_; }
    std::shared_ptr<const std::string> sharedBytes() const { return data_; }

  private:
    std::shared_ptr<const std::string> data_ = std::make_shared<const std::string>();
    std::size_t pos_ = 0;
};

struct Field {
    std::string text;
    bool quoted = false;
};

class FieldReader {
  public:
    explicit FieldReader(std::string bytes) : data_(std::move(bytes)) {}

    bool atEnd() const { return pos_ >= data_.size(); }
    // Throws ReadError at the end of the file.
    Field readField();
    // The leading decimal number of the next field (empty gives 0); a fraction rounds half to
    // even. Throws ReadError when there is no number or it lies outside min..max.
    std::int64_t readNumber(std::int64_t min, std::int64_t max);
    // "#TRUE#" or "#FALSE#"; anything else throws ReadError.
    bool readFlag();
    std::string readText() { return readField().text; }
    // 1-based line of the next field, for messages.
    int line() const;

  private:
    std::string data_;
    std::size_t pos_ = 0;
};

// Parses the leading decimal number of text (blanks around it allowed), rounding a fraction half
// to even. Returns false when text holds no number.
bool parseLeadingNumber(const std::string& text, double& value);

} // namespace teien
