#include "rtl/textfile.h"

#include <cerrno>
#include <cstring>

#include "rtl/errors.h"

namespace {
constexpr size_t kChunk = 1 << 20;
}

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  buffer_.resize(kChunk);
  pos_ = len_ = 0;
  eof_ = false;
  skipLf_ = false;
  nextCrKnown_ = false;
  carry_.clear();
  return true;
}

void TextFileReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool TextFileReader::Fill() {
  if (eof_ || file_ == nullptr) return false;
  len_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  pos_ = 0;
  nextCrKnown_ = false;
  if (len_ < buffer_.size()) {
    if (std::ferror(file_)) throw IOError(std::string("File read error: ") + std::strerror(errno));
    eof_ = true;
  }
  return len_ > 0;
}

bool TextFileReader::ReadLine(std::string& line) {
  std::string_view view;
  bool got = ReadLine(view);
  line.assign(view);
  return got;
}

bool TextFileReader::ReadLine(std::string_view& line) {
  line = {};
  if (file_ == nullptr) return false;
  carry_.clear();
  bool any = false;
  for (;;) {
    if (pos_ == len_ && !Fill()) {
      if (any) line = carry_;
      return any;
    }
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* start = buffer_.data() + pos_;
    const size_t avail = len_ - pos_;
    const char* stop = start + avail;
    const char* end = static_cast<const char*>(std::memchr(start, '\n', avail));
    if (end == nullptr) end = stop;
    if (!nextCrKnown_ || nextCr_ < pos_) {
      const void* cr = std::memchr(start, '\r', avail);
      nextCr_ =
          cr == nullptr ? len_ : static_cast<size_t>(static_cast<const char*>(cr) - buffer_.data());
      nextCrKnown_ = true;
    }
    if (buffer_.data() + nextCr_ < end) end = buffer_.data() + nextCr_;
    any = true;
    if (end == stop) {
      carry_.append(start, end);
      pos_ = len_;
      continue;
    }
    pos_ += static_cast<size_t>(end - start) + 1;
    if (*end == '\r') skipLf_ = true;
    if (carry_.empty()) {
      line = std::string_view(start, static_cast<size_t>(end - start));
    } else {
      carry_.append(start, end);
      line = carry_;
    }
    return true;
  }
}

TextFileWriter::~TextFileWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextFileWriter::Create(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void TextFileWriter::WriteLine(const std::string& text) {
  if (file_ == nullptr) throw IOError("File not open for writing");
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
      std::fputc('\n', file_) == EOF) {
    throw IOError(std::string("File write error: ") + std::strerror(errno));
  }
}

void TextFileWriter::Close() {
  if (file_ == nullptr) return;
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) throw IOError(std::string("File write error: ") + std::strerror(errno));
}
