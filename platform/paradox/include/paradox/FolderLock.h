// SPDX-License-Identifier: MIT
// The writers' lock of a bank folder. Whoever changes the tables of a folder
// (a replacement, the recovery of an interrupted one) holds it, so that two
// writers never interleave their moves and a recovery never finishes or
// undoes a replacement that is still going on.
//
// The lock is the lock file ".trava" in the folder, locked with the system's
// advisory file lock (flock; LockFileEx on Windows). The system lets go of
// it when the process ends, however it ends: a killed writer never leaves
// the folder locked. The file is removed when the lock is released with no
// replacement marked in the folder; one left behind beside a marker tells a
// reader that the marker's writer was killed.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "paradox/Error.h"

namespace paradox {

inline constexpr std::string_view kLockFile = ".trava";

// How long a writer waits for another one to finish before it gives up.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// Another process (or another thread) holds the folder's lock.
class FolderBusyError : public Error {
 public:
  explicit FolderBusyError(std::string Folder);
};

// The lock of one folder, held from construction to destruction. A thread
// that already holds the lock of a folder may take it again (the inner
// holder shares the outer one's lock); other threads and processes wait.
class FolderLock {
 public:
  // Takes the lock of Folder, trying again until Wait has passed while
  // someone else holds it. Throws FolderBusyError then, and WriteError
  // (Replace.h) when the lock file cannot be created or opened.
  explicit FolderLock(const std::filesystem::path& Folder,
                      std::chrono::milliseconds Wait = kLockWait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&&) noexcept = default;
  FolderLock& operator=(FolderLock&&) noexcept = default;

  struct Hold;

 private:
  std::shared_ptr<Hold> hold_;
};

// What a reader can tell about a folder's lock without taking it.
enum class LockState {
  Free,     // the lock file is there and nobody holds it
  Held,     // a writer holds it now
  Unknown,  // no lock file, or it cannot be opened
};

// Tries the lock of Folder without waiting and lets it go at once; needs
// only read access to the lock file, and never creates or changes a file.
LockState FolderLockState(const std::filesystem::path& Folder);

}  // namespace paradox
