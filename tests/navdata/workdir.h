// A temporary working directory for tests of readers that open files relative to it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// mkdtemp makes a uniquely named directory under the system temp path. The constructor can move
// the process into it, and the destructor moves back and removes the whole tree.
class TempWorkDir {
 public:
  // With enter set the process works in the new directory until destruction.
  explicit TempWorkDir(bool enter = true) : previous_(std::filesystem::current_path()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "radar_test_XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place, so the string's own writable data is
    // passed.
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    if (enter) std::filesystem::current_path(path_);
  }
  // Not copyable, so only one object ever removes the directory.
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;
  ~TempWorkDir() {
    std::error_code ec;
    // The error_code overloads keep the destructor from throwing when the old directory or the
    // tree is gone.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << content;
    // Checked after the write, so both a failed open and a failed write throw.
    if (!out) throw std::runtime_error("cannot write " + name);
  }
  void Copy(const std::filesystem::path& from, const std::string& name) const {
    std::filesystem::copy_file(from, path_ / name,
                               std::filesystem::copy_options::overwrite_existing);
    // copy_file keeps the source's permissions. Owner write is added so that a test can overwrite
    // or remove a copy of a read-only sample.
    std::filesystem::permissions(path_ / name, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // A missing file yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};
