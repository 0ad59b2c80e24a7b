// SPDX-License-Identifier: MIT
// Scratch folders for tests.
#include "testsupport/ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Gives a test its own folder below the system's temporary directory and deletes it with its
// contents at the end. The constructor reserves the folder, and the methods that read, write and
// list resolve their names against it. ScratchCurrentFolder also makes it the current directory of
// the whole process. Its destructor runs before the base's, so the previous directory is back
// before the folder is removed.
long ProcessId() {
#ifdef _WIN32
  return static_cast<long>(::_getpid());
#else
  return static_cast<long>(::getpid());
#endif
}

// Folders of one process are numbered; a leftover of an earlier process with
// the same id is skipped, never reused.
fs::path CreateUniqueFolder(std::string_view Prefix) {
  // Atomic, so two threads creating folders at once draw different numbers.
  static std::atomic<unsigned> Counter{0};
  const fs::path Base = fs::temp_directory_path();
  const std::string Stem = std::string(Prefix) + "-" + std::to_string(ProcessId()) + "-";
  for (int Attempt = 0; Attempt < 1000; ++Attempt) {
    const fs::path Candidate = Base / (Stem + std::to_string(Counter++));
    // A folder that already exists gives false and moves on to the next number; a missing
    // permission throws and ends the loop at once.
    if (fs::create_directory(Candidate)) return Candidate;
  }
  throw std::runtime_error("cannot create a scratch folder " + (Base / Stem).string() + "N");
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view Prefix) : path_(CreateUniqueFolder(Prefix)) {}

ScratchFolder::~ScratchFolder() {
  // Takes the error of a failed removal, since an exception leaving a destructor would end the
  // program.
  std::error_code Ignored;
  fs::remove_all(path_, Ignored);
}

std::string ScratchFolder::PathOf(std::string_view Name) const { return (path_ / Name).string(); }

std::string ScratchFolder::Write(std::string_view Name, std::string_view Bytes) const {
  const std::string Path = PathOf(Name);
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  // Closing flushes the buffer, so a disk that fills up only then still fails the check below.
  Out.close();
  if (!Out) throw std::runtime_error(Path + ": cannot be written");
  return Path;
}

std::string ScratchFolder::Read(std::string_view Name) const {
  const std::string Path = PathOf(Name);
  std::ifstream In(Path, std::ios::binary);
  if (!In) throw std::runtime_error(Path + ": cannot be opened");
  std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  if (In.bad()) throw std::runtime_error(Path + ": cannot be read");
  return Bytes;
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> Names;
  for (const fs::directory_entry& Entry : fs::directory_iterator(path_)) {
    Names.push_back(Entry.path().filename().string());
  }
  // The order of a directory_iterator is unspecified.
  std::sort(Names.begin(), Names.end());
  return Names;
}

ScratchCurrentFolder::ScratchCurrentFolder(std::string_view Prefix)
    : ScratchFolder(Prefix), previous_(fs::current_path()) {
  fs::current_path(Path());
}

ScratchCurrentFolder::~ScratchCurrentFolder() {
  std::error_code Ignored;
  fs::current_path(previous_, Ignored);
}

}  // namespace testsupport
