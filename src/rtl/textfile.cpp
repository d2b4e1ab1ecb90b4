#include "rtl/textfile.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rtl/errors.h"

namespace {
constexpr size_t kChunk = 1 << 20;  // a multiple of 64: whole blocks never leave the buffer
}

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  // A directory opens, but no line can be read from it: it is a file that cannot be opened.
  struct stat info {};
  if (fstat(fileno(file_), &info) != 0 || S_ISDIR(info.st_mode)) {
    Close();
    return false;
  }
  buffer_.resize(kChunk);
  pos_ = len_ = 0;
  eof_ = false;
  skipLf_ = false;
  maskBlock_ = kNoBlock;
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
  maskBlock_ = kNoBlock;
  if (len_ < buffer_.size()) {
    if (std::ferror(file_)) throw IOError(std::string("File read error: ") + std::strerror(errno));
    eof_ = true;
  }
  return len_ > 0;
}

// Index of the first CR or LF at or after `from`, or len_ when the chunk has none.
// Navigation files hold millions of short lines: one memchr per line costs more in calls and
// mispredicted branches than reading the file, so SSE2 marks the line ends of 64 bytes at a
// time and the mask serves every line that ends in that block.
size_t TextFileReader::FindLineEnd(size_t from) {
#if defined(__SSE2__)
  auto ends = [base = buffer_.data()](size_t block) {
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + block + 16 * i));
      uint64_t bits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
      mask |= bits << (16 * i);
    }
    return mask;
  };
  size_t block = from & ~size_t{63};
  if (block != maskBlock_) {
    maskBlock_ = block;
    mask_ = ends(block);
  }
  uint64_t mask = mask_ & (~uint64_t{0} << (from - block));
  while (mask == 0) {
    block += 64;
    if (block >= len_) return len_;
    maskBlock_ = block;
    mask_ = mask = ends(block);
  }
  // Bytes past len_ in the last block are left over from an earlier chunk: never taken.
  size_t end = block + static_cast<size_t>(std::countr_zero(mask));
  return end < len_ ? end : len_;
#else
  const char* start = buffer_.data() + from;
  size_t avail = len_ - from;
  const char* end = static_cast<const char*>(std::memchr(start, '\n', avail));
  if (end == nullptr) end = start + avail;
  if (const void* r = std::memchr(start, '\r', static_cast<size_t>(end - start))) {
    end = static_cast<const char*>(r);
  }
  return static_cast<size_t>(end - buffer_.data());
#endif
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
    const char* end = buffer_.data() + FindLineEnd(pos_);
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
