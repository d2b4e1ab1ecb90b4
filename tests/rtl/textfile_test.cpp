#include "rtl/textfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "rtl/errors.h"

namespace {

// The process id keeps runs of the suite that share the machine out of each other's files.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name))
      .string();
}

std::vector<std::string> ReadAll(const std::string& content) {
  std::string path = TempPath("radar_textfile_test.txt");
  {
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  TextFileReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  std::remove(path.c_str());
  return lines;
}

TEST(TextFileReader, EveryLineEndEndsALine) {
  using V = std::vector<std::string>;
  struct Case {
    std::string content;
    V lines;
  } cases[] = {
      {"a\nb\n", V{"a", "b"}},
      {"a\r\nb\r\n", V{"a", "b"}},
      {"a\rb\r", V{"a", "b"}},
      {"a\n\nb", V{"a", "", "b"}},
      {"a\r\rb", V{"a", "", "b"}},
      {"a\n\r\nb", V{"a", "", "b"}},
      {"last without end", V{"last without end"}},
      {"", V{}},
      {"\n", V{""}},
      {std::string("n\0ul\n", 5), V{std::string("n\0ul", 4)}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.content), c.lines) << c.content;
}

TEST(TextFileReader, LinesAcrossChunkBoundaries) {
  // Lines longer than a chunk, and a CR LF split between two chunks.
  std::string longLine(3 << 20, 'x');
  std::string content = longLine + "\r\n" + std::string((1 << 20) - 1, 'y') + "\r\nz";
  auto lines = ReadAll(content);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1].size(), (1u << 20) - 1);
  EXPECT_EQ(lines[2], "z");
}

TEST(TextFileReader, MixedLineEndsOverManyChunks) {
  // Long LF-only stretches, then CR and CR LF ends, with lines that cross chunk ends.
  std::mt19937 rng(7);
  std::vector<std::string> expected;
  std::string content;
  const char* ends[] = {"\n", "\r", "\r\n"};
  while (content.size() < (5u << 20)) {
    bool lfStretch = (content.size() >> 20) % 2 == 0;
    size_t len = std::uniform_int_distribution<size_t>(0, rng() % 50 == 0 ? 300000 : 60)(rng);
    std::string line(len, 'a' + static_cast<char>(expected.size() % 26));
    expected.push_back(line);
    std::string end = ends[lfStretch ? 0 : rng() % 3];
    // A CR then an empty line ended by LF would be one CR LF.
    if (line.empty() && end == "\n" && !content.empty() && content.back() == '\r') end = "\r";
    content += line + end;
  }
  EXPECT_EQ(ReadAll(content), expected);

  // The view form gives the same lines.
  std::string path = TempPath("radar_textfile_view.txt");
  {
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  TextFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  std::string_view view;
  size_t i = 0;
  while (reader.ReadLine(view)) {
    ASSERT_LT(i, expected.size());
    ASSERT_EQ(view, expected[i]) << i;
    ++i;
  }
  EXPECT_EQ(i, expected.size());
  std::remove(path.c_str());

  // A short last chunk is not cut by the line ends of the chunk before it.
  auto lines = ReadAll(std::string(1 << 20, '\n') + "tail of the file");
  ASSERT_EQ(lines.size(), (1u << 20) + 1);
  EXPECT_EQ(lines.back(), "tail of the file");
}

TEST(TextFileReader, MissingFileOrADirectoryDoesNotOpen) {
  TextFileReader reader;
  EXPECT_FALSE(reader.Open(TempPath("radar_no_such_dir/none.txt")));
  EXPECT_FALSE(reader.Open(std::filesystem::temp_directory_path().string()));
  std::string line;
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST(TextFileWriter, WritesLinesAndFailsSilentlyOnlyAtCreate) {
  std::string path = TempPath("radar_textfile_out.txt");
  TextFileWriter writer;
  ASSERT_TRUE(writer.Create(path));
  writer.WriteLine("Disp1X=0.000000");
  writer.WriteLine("");
  writer.Close();
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "Disp1X=0.000000\n\n");
  std::remove(path.c_str());

  TextFileWriter bad;
  EXPECT_FALSE(bad.Create(TempPath("radar_no_such_dir/out.txt")));
  EXPECT_THROW(bad.WriteLine("x"), IOError);
}

TEST(TextFileWriter, FullDeviceIsAnIOError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP();
  TextFileWriter writer;
  ASSERT_TRUE(writer.Create("/dev/full"));
  EXPECT_THROW(
      {
        for (int i = 0; i < 10000; ++i) writer.WriteLine(std::string(100, 'x'));
        writer.Close();
      },
      IOError);
}

}  // namespace
