// SPDX-License-Identifier: MIT
// A small disk of its own for tests of a full disk: a tmpfs of a given size
// mounted on a folder, in a mount namespace of the test process alone, so
// that it goes with the process whatever happens.
#pragma once

#include <filesystem>

namespace testsupport {

class SmallDisk {
 public:
  // Mounts a disk of KiB kibibytes on At (an empty folder). Mounted() says
  // whether the system allowed it (it needs the right to mount: root, or a
  // user namespace); skip the test when it did not.
  SmallDisk(const std::filesystem::path& At, int KiB);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // Writes a file into the disk until the system says it is full.
  void Fill() const;

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace testsupport
