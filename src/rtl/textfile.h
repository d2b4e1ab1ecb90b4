// Text files read line by line (LF, CR and CR LF each end a line) and written line by line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class TextFileReader {
 public:
  TextFileReader() = default;
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;
  ~TextFileReader();

  // False when the file cannot be opened for reading; nothing is thrown.
  bool Open(const std::string& path);
  // The next line without its end; false at the end of the file.
  // A read error after opening throws IOError.
  bool ReadLine(std::string& line);
  // The same without a copy: the view stays valid until the next call.
  bool ReadLine(std::string_view& line);
  void Close();

 private:
  bool Fill();
  size_t FindLineEnd(size_t from);

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t len_ = 0;
  bool eof_ = false;
  bool skipLf_ = false;  // a CR ended the last line: a LF right after it belongs to it
  std::string carry_;    // a line that runs across chunks
  // Line ends of the 64-byte block of the chunk that starts at maskBlock_, one bit a byte.
  static constexpr size_t kNoBlock = ~size_t{0};
  size_t maskBlock_ = kNoBlock;
  uint64_t mask_ = 0;
};

class TextFileWriter {
 public:
  TextFileWriter() = default;
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  ~TextFileWriter();

  // Creates or replaces the file; false when it cannot be created.
  bool Create(const std::string& path);
  // Writes the text and a line feed; throws IOError when the write fails.
  void WriteLine(const std::string& text);
  // Flushes and closes; throws IOError when that fails.
  void Close();

 private:
  std::FILE* file_ = nullptr;
};
