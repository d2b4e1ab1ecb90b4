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
  if (len_ < buffer_.size()) {
    if (std::ferror(file_)) throw IOError(std::string("File read error: ") + std::strerror(errno));
    eof_ = true;
  }
  return len_ > 0;
}

bool TextFileReader::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return false;
  bool any = false;
  for (;;) {
    if (pos_ == len_ && !Fill()) return any;
    if (skipLf_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* start = buffer_.data() + pos_;
    size_t avail = len_ - pos_;
    // Scan for the first CR or LF of the chunk.
    // memchr twice beats a byte loop: files end lines with LF or CR LF, rarely CR alone.
    const char* stop = start + avail;
    const char* end = static_cast<const char*>(std::memchr(start, '\n', avail));
    if (end == nullptr) end = stop;
    if (const void* cr = std::memchr(start, '\r', static_cast<size_t>(end - start))) {
      end = static_cast<const char*>(cr);
    }
    line.append(start, end);
    any = true;
    if (end == stop) {
      pos_ = len_;
      continue;
    }
    pos_ += static_cast<size_t>(end - start) + 1;
    if (*end == '\r') skipLf_ = true;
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
