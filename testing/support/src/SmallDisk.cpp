// SPDX-License-Identifier: MIT
#include "testsupport/SmallDisk.h"

#include <fstream>
#include <string>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

namespace testsupport {

// Mounts a tmpfs of limited size over a folder and detaches it on destruction; the switch to a
// private mount namespace is tried once per process, and its result serves later disks too.
SmallDisk::SmallDisk(const std::filesystem::path& At, int KiB) : at_(At) {
#ifdef __linux__
  // Mounts made from here on are seen by this process only.
  static const bool own = ::unshare(CLONE_NEWNS) == 0 &&
                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  const std::string options = "size=" + std::to_string(KiB) + "k";
  mounted_ = own && ::mount("tmpfs", At.c_str(), "tmpfs", 0, options.c_str()) == 0;
#else
  (void)KiB;
#endif
}

SmallDisk::~SmallDisk() {
#ifdef __linux__
  // MNT_DETACH lets the unmount succeed even while files on the disk are still open.
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
#endif
}

// Call only when Mounted() is true; otherwise the writes go to the disk beneath the folder.
void SmallDisk::Fill() const {
  std::ofstream out(at_ / "enche", std::ios::binary);
  const std::string block(4096, 'x');
  // Flushing each block makes a full disk fail the stream here, which ends the loop.
  while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
  }
}

}  // namespace testsupport
