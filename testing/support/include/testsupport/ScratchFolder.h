// SPDX-License-Identifier: MIT
// Scratch folders for tests: fresh, unique to the process and the object, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A new, empty folder under the system's temporary folder, named after Prefix,
// the process and a counter, so that tests running at the same time (in one
// process or in several, also from different build trees) never share one.
// The folder and everything in it are removed when the object is destroyed.
class ScratchFolder {
 public:
  // Creates the folder. Throws std::filesystem::filesystem_error or
  // std::runtime_error when no folder can be created.
  explicit ScratchFolder(std::string_view Prefix = "test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of the entry Name inside the folder, as text.
  std::string PathOf(std::string_view Name) const;
  // Writes Bytes to the file Name inside the folder, replacing it; returns its
  // path. Throws std::runtime_error when the file cannot be written.
  std::string Write(std::string_view Name, std::string_view Bytes) const;
  // The whole content of the file Name inside the folder. Throws
  // std::runtime_error when it cannot be read.
  std::string Read(std::string_view Name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

// A scratch folder that is the current directory for the object's lifetime;
// the previous current directory is restored before the folder is removed.
class ScratchCurrentFolder : public ScratchFolder {
 public:
  explicit ScratchCurrentFolder(std::string_view Prefix = "test");
  ~ScratchCurrentFolder();

 private:
  std::filesystem::path previous_;
};

}  // namespace testsupport
