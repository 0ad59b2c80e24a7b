// SPDX-License-Identifier: MIT
// Durable writes and the replacement of a bank's tables; see Replace.h for
// the order of the steps and what each crash point leaves.
#include "paradox/Replace.h"

#include "paradox/FolderLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "paradox/System.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace paradox {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarkerFirstLine = "troca de tabelas";
constexpr std::string_view kMarkerLastLine = "fim";

WriteFault KindOf(const std::error_code& Ec) {
#ifndef _WIN32
  if (Ec.value() == EDQUOT && Ec.category() == std::generic_category()) return WriteFault::NoSpace;
#endif
  if (Ec == std::errc::no_space_on_device) return WriteFault::NoSpace;
  if (Ec == std::errc::permission_denied || Ec == std::errc::operation_not_permitted)
    return WriteFault::NoPermission;
  if (Ec == std::errc::read_only_file_system) return WriteFault::ReadOnlyFileSystem;
  return WriteFault::Other;
}

[[noreturn]] void Fail(const fs::path& File, const std::string& What, const std::error_code& Ec) {
  throw WriteError(Utf8Of(File), Ec, What + ": " + Ec.message());
}

std::error_code LastError() {
#ifdef _WIN32
  // The causes callers tell apart, as the portable conditions; the rest as
  // the system's own codes.
  const DWORD code = GetLastError();
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    default:
      return {static_cast<int>(code), std::system_category()};
  }
#else
  return {errno, std::generic_category()};
#endif
}

fs::path FolderOf(const fs::path& File) {
  fs::path folder = File.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// The permissions (and owner) of a file that a new one takes over.
struct Attributes {
  bool Known = false;
#ifndef _WIN32
  mode_t Mode = 0;
  uid_t Owner = 0;
  gid_t Group = 0;
#endif
};

Attributes AttributesOf(const fs::path& File) {
  Attributes a;
#ifndef _WIN32
  struct stat s {};
  if (::stat(File.c_str(), &s) == 0 && S_ISREG(s.st_mode)) {
    a.Known = true;
    a.Mode = s.st_mode & 07777;
    a.Owner = s.st_uid;
    a.Group = s.st_gid;
  }
#else
  (void)File;
#endif
  return a;
}

// What went wrong in WriteNew, and at which stage.
struct Failure {
  std::error_code Code;
  const char* What = "";
  explicit operator bool() const { return static_cast<bool>(Code); }
};

// Creates File (which must not exist) with Content and syncs it to disk.
Failure WriteNew(const fs::path& File, std::string_view Content, const Attributes& Like) {
#ifdef _WIN32
  (void)Like;
  HANDLE h = CreateFileW(File.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {LastError(), "cannot create the file"};
  std::error_code ec;
  std::size_t done = 0;
  while (!ec && done < Content.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(Content.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, Content.data() + done, chunk, &written, nullptr)) {
      ec = LastError();
    } else {
      done += written;
    }
  }
  if (!ec && !FlushFileBuffers(h)) ec = LastError();
  if (!CloseHandle(h) && !ec) ec = LastError();
  return {ec, "cannot write the file"};
#else
  const int fd = ::open(File.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        Like.Known ? 0600 : 0666);
  if (fd < 0) return {LastError(), "cannot create the file"};
  std::error_code ec;
  if (Like.Known) {
    // Whoever may not read the old file never gets to read the new one.
    if (::fchmod(fd, Like.Mode) != 0) ec = LastError();
    if (!ec && ::geteuid() == 0) {
      // Only an administrator can give the file its owner back; failing that, it keeps the writer's.
      [[maybe_unused]] const int ignored = ::fchown(fd, Like.Owner, Like.Group);
    }
  }
  std::size_t done = 0;
  while (!ec && done < Content.size()) {
    const ssize_t n = ::write(fd, Content.data() + done, Content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ec = LastError();
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (!ec && ::fsync(fd) != 0) ec = LastError();
  if (::close(fd) != 0 && !ec) ec = LastError();
  return {ec, "cannot write the file"};
#endif
}

// Makes the folder's entries (new names, moves, removals) durable.
std::error_code SyncFolder(const fs::path& Folder) {
#ifdef _WIN32
  // Moves are written through (MOVEFILE_WRITE_THROUGH); a folder has no
  // buffers of its own to flush.
  (void)Folder;
  return {};
#else
  const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code ec;
  // Some file systems cannot sync a folder and say so; nothing more can be done there.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ec = LastError();
  ::close(fd);
  return ec;
#endif
}

#ifdef _WIN32
// A read-only file cannot be removed or replaced until the attribute is cleared.
std::error_code ClearReadOnly(const fs::path& File) {
  const DWORD attributes = GetFileAttributesW(File.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return {};
  if (!SetFileAttributesW(File.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)))
    return LastError();
  return {};
}
#endif

// Moves From to To, replacing To.
std::error_code Move(const fs::path& From, const fs::path& To) {
#ifdef _WIN32
  if (std::error_code ec = ClearReadOnly(To)) return ec;
  if (!MoveFileExW(From.c_str(), To.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return LastError();
  return {};
#else
  if (::rename(From.c_str(), To.c_str()) != 0) return LastError();
  return {};
#endif
}

// Removes File; a file that is not there is no failure.
std::error_code Remove(const fs::path& File) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(File.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return std::make_error_code(std::errc::is_a_directory);
  if (std::error_code ec = ClearReadOnly(File)) return ec;
  if (!DeleteFileW(File.c_str())) {
    const std::error_code ec = LastError();
    if (ec == std::errc::no_such_file_or_directory) return {};
    return ec;
  }
  return {};
#else
  if (::unlink(File.c_str()) != 0 && errno != ENOENT) return LastError();
  return {};
#endif
}

bool Exists(const fs::path& File) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(File, ec));
}

// A leftover this code may have written: a file, not a folder someone made.
bool Leftover(const fs::path& File) {
  std::error_code ec;
  const fs::file_status s = fs::symlink_status(File, ec);
  return fs::is_regular_file(s) || fs::is_symlink(s);
}

// A name that is a plain file name inside the folder.
bool PlainName(const std::string& Name) {
  return !Name.empty() && Name != "." && Name != ".." &&
         Name.find_first_of("/\\:") == std::string::npos && Name.find('\0') == std::string::npos;
}

// The tables a complete marker names; nullopt when there is no marker or it
// is incomplete (cut short before it was synced: no table was moved yet).
struct Marker {
  bool Present = false;
  std::optional<std::vector<std::string>> Tables;
};

Marker ReadMarker(const fs::path& Folder) {
  Marker m;
  const fs::path file = Folder / FilePath(std::string(kReplacementMarker));
  if (!Exists(file)) return m;
  m.Present = true;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < 64 && std::getline(in, line)) lines.push_back(line);
  if (lines.size() < 3 || lines.front() != kMarkerFirstLine || lines.back() != kMarkerLastLine)
    return m;
  std::vector<std::string> tables(lines.begin() + 1, lines.end() - 1);
  if (!std::all_of(tables.begin(), tables.end(), PlainName)) return m;
  m.Tables = std::move(tables);
  return m;
}

std::string MarkerText(const std::vector<NewTable>& Tables) {
  std::string text = std::string(kMarkerFirstLine) + "\n";
  for (const NewTable& t : Tables) text += t.Name + "\n";
  return text + std::string(kMarkerLastLine) + "\n";
}

bool SameName(const std::string& A, const std::string& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](unsigned char X, unsigned char Y) {
    auto lower = [](unsigned char C) { return C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C; };
    return lower(X) == lower(Y);
  });
}

// The paths of one table of a replacement.
struct Names {
  fs::path Table, New, Old;
};

Names NamesOf(const fs::path& Folder, const std::string& Table) {
  return {Folder / FilePath(Table), Folder / FilePath(NewTableName(Table)),
          Folder / FilePath(OldTableName(Table))};
}

void Must(const std::error_code& Ec, const fs::path& File, const std::string& What) {
  if (Ec) Fail(File, What, Ec);
}

// Finishes a replacement whose marker is complete: every table's new content
// is its ".novo" file where that exists, and the table itself otherwise.
Recovered Finish(const fs::path& Folder, const std::vector<std::string>& Tables) {
  std::vector<Names> names;
  for (const std::string& t : Tables) names.push_back(NamesOf(Folder, t));
  for (const Names& n : names) {
    if (Exists(n.New)) {
      if (Exists(n.Table) && !Exists(n.Old))
        Must(Move(n.Table, n.Old), n.Table, "cannot move the old table aside");
      Must(Move(n.New, n.Table), n.Table, "cannot move the new table into place");
    } else if (!Exists(n.Table) && Exists(n.Old)) {
      // Not a state a replacement leaves; the old copy is all there is.
      Must(Move(n.Old, n.Table), n.Table, "cannot put the old table back");
    }
  }
  Must(SyncFolder(Folder), Folder, "cannot sync the folder");
  for (const Names& n : names) Must(Remove(n.Old), n.Table, "cannot remove the old table");
  const fs::path marker = Folder / FilePath(std::string(kReplacementMarker));
  Must(Remove(marker), marker, "cannot remove the replacement marker");
  Must(SyncFolder(Folder), Folder, "cannot sync the folder");
  return Recovered::Finished;
}

// The name of the file written beside Name before it is moved over it, within
// the length a file name may have; never a name a replacement of tables uses.
std::string TemporaryName(const std::string& Name) {
  constexpr std::size_t kKept = 240;
  return "." + Name.substr(0, kKept) + ".gravando";
}

// The folder's lock: one try to take it.
enum class Attempt {
  Taken,        // the lock is ours
  Busy,         // someone else holds it; try again later
  Moved,        // the file was removed by its releasing holder; try again now
  Unsupported,  // the file system has no locks; go on without one
};

bool NoLocksHere(int Code) {
#ifdef _WIN32
  return Code == ERROR_NOT_SUPPORTED || Code == ERROR_INVALID_FUNCTION;
#else
  return Code == ENOLCK || Code == EOPNOTSUPP || Code == ENOSYS || Code == EINVAL;
#endif
}

std::string FolderText(const fs::path& Folder) { return Utf8Of(Folder); }

// The lock file's path and whether a replacement is marked beside it.
bool MarkerBeside(const fs::path& Folder) {
  return Exists(Folder / FilePath(std::string(kReplacementMarker)));
}

// The locks this thread holds, by folder, shared by its nested holders.
std::map<fs::path, std::weak_ptr<FolderLock::Hold>>& HeldByThisThread() {
  thread_local std::map<fs::path, std::weak_ptr<FolderLock::Hold>> held;
  return held;
}

// The folder by the name the system resolves it to, so that one folder
// reached through a link or by another spelling is one lock.
fs::path LockKey(const fs::path& Folder) {
  std::error_code ec;
  fs::path absolute = fs::weakly_canonical(Folder, ec);
  if (ec) absolute = fs::absolute(Folder, ec);
  if (ec) absolute = Folder;
  absolute = absolute.lexically_normal();
  if (absolute.filename().empty() && absolute.has_parent_path() && absolute != absolute.root_path())
    absolute = absolute.parent_path();
  return absolute;
}

}  // namespace

struct FolderLock::Hold {
  fs::path Folder;
  fs::path File;
#ifdef _WIN32
  HANDLE Handle = INVALID_HANDLE_VALUE;
#else
  int Fd = -1;
#endif

  Hold() = default;
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  // Lets go of the lock. The file goes first, while it is still held, so
  // that whoever opens the name next makes a new one; a marker left in the
  // folder keeps it, as the sign that its replacement's writer is gone.
  ~Hold() {
#ifdef _WIN32
    if (Handle == INVALID_HANDLE_VALUE) return;
    if (!MarkerBeside(Folder)) DeleteFileW(File.c_str());
    OVERLAPPED whole{};
    UnlockFileEx(Handle, 0, 1, 0, &whole);
    CloseHandle(Handle);
#else
    if (Fd < 0) return;
    if (!MarkerBeside(Folder)) ::unlink(File.c_str());
    ::close(Fd);
#endif
  }

  Attempt Try() {
#ifdef _WIN32
    HANDLE h = CreateFileW(File.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      // Read before anything else can change the thread's last error.
      const DWORD code = GetLastError();
      const std::error_code ec = LastError();
      std::error_code kind;
      if (fs::is_directory(File, kind))
        Fail(Folder, "the lock file is not a plain file",
             std::make_error_code(std::errc::is_a_directory));
      // A file removed by its holder while others still have it open
      // cannot be opened until the last of them lets go.
      if (code == ERROR_ACCESS_DENIED && Exists(File)) return Attempt::Moved;
      if (code == ERROR_SHARING_VIOLATION) return Attempt::Busy;
      Fail(Folder, "cannot open the lock file", ec);
    }
    OVERLAPPED whole{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
      const DWORD code = GetLastError();
      CloseHandle(h);
      if (NoLocksHere(static_cast<int>(code))) return Attempt::Unsupported;
      return Attempt::Busy;
    }
    // Still the file of that name?
    BY_HANDLE_FILE_INFORMATION mine{}, named{};
    HANDLE again =
        CreateFileW(File.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    bool same = again != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &mine) &&
                GetFileInformationByHandle(again, &named) &&
                mine.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
                mine.nFileIndexHigh == named.nFileIndexHigh &&
                mine.nFileIndexLow == named.nFileIndexLow;
    if (again != INVALID_HANDLE_VALUE) CloseHandle(again);
    if (!same) {
      UnlockFileEx(h, 0, 1, 0, &whole);
      CloseHandle(h);
      return Attempt::Moved;
    }
    Handle = h;
    return Attempt::Taken;
#else
    // Read access is enough for the lock, so a writer needs no write
    // permission on a lock file another user made; never through a link
    // (which could lead the new file anywhere), and never waiting on a FIFO.
    const int fd =
        ::open(File.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) Fail(Folder, "cannot open the lock file", LastError());
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      const std::error_code ec = S_ISDIR(opened.st_mode)
                                     ? std::make_error_code(std::errc::is_a_directory)
                                     : std::make_error_code(std::errc::invalid_argument);
      ::close(fd);
      Fail(Folder, "the lock file is not a plain file", ec);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int code = errno;
      ::close(fd);
      if (code == EWOULDBLOCK || code == EINTR) return Attempt::Busy;
      if (NoLocksHere(code)) return Attempt::Unsupported;
      errno = code;
      Fail(Folder, "cannot lock the folder", LastError());
    }
    struct stat named {};
    if (::lstat(File.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
      ::close(fd);
      return Attempt::Moved;
    }
    Fd = fd;
    return Attempt::Taken;
#endif
  }
};

FolderBusyError::FolderBusyError(std::string Folder)
    : Error(std::move(Folder), "another program is changing the tables in this folder") {}

FolderLock::FolderLock(const fs::path& FolderGiven, std::chrono::milliseconds Wait) {
  const fs::path folder = FolderGiven.empty() ? fs::path(".") : FolderGiven;
  const fs::path key = LockKey(folder);
  auto& held = HeldByThisThread();
  if (auto it = held.find(key); it != held.end()) {
    hold_ = it->second.lock();
    if (hold_) return;
  }
  auto hold = std::make_shared<Hold>();
  hold->Folder = folder;
  hold->File = folder / FilePath(std::string(kLockFile));
  const auto deadline = std::chrono::steady_clock::now() + Wait;
  for (int moved = 0;;) {
    const Attempt a = hold->Try();
    if (a == Attempt::Taken || a == Attempt::Unsupported) break;
    if (a == Attempt::Moved && ++moved < 100) continue;
    if (std::chrono::steady_clock::now() >= deadline) throw FolderBusyError(FolderText(folder));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  held[key] = hold;
  hold_ = std::move(hold);
}

FolderLock::~FolderLock() {
  if (!hold_) return;
  hold_.reset();
  auto& held = HeldByThisThread();
  for (auto it = held.begin(); it != held.end();) {
    it = it->second.expired() ? held.erase(it) : std::next(it);
  }
}

LockState FolderLockState(const fs::path& FolderGiven) {
  const fs::path folder = FolderGiven.empty() ? fs::path(".") : FolderGiven;
  const fs::path file = folder / FilePath(std::string(kLockFile));
#ifdef _WIN32
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LockState::Unknown;
  OVERLAPPED whole{};
  LockState state = LockState::Held;
  if (LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    UnlockFileEx(h, 0, 1, 0, &whole);
    state = LockState::Free;
  } else if (const DWORD code = GetLastError();
             code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
    state = LockState::Unknown;
  }
  CloseHandle(h);
  return state;
#else
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return LockState::Unknown;
  LockState state = LockState::Unknown;
  struct stat s {};
  if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      ::flock(fd, LOCK_UN);
      state = LockState::Free;
    } else if (errno == EWOULDBLOCK) {
      state = LockState::Held;
    }
  }
  ::close(fd);
  return state;
#endif
}

WriteError::WriteError(std::string File, std::error_code Code, std::string Reason)
    : IoError(std::move(File), std::move(Reason)), code_(Code), kind_(KindOf(Code)) {}

std::string NewTableName(const std::string& TableFile) { return "." + TableFile + ".novo"; }
std::string OldTableName(const std::string& TableFile) { return "." + TableFile + ".antigo"; }

void WriteFileDurably(const fs::path& Target, std::string_view Content) {
  // Through symbolic links to the file they lead to.
  fs::path file = Target;
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) break;
    if (hops == 40) {
      Fail(Target, "cannot write the file",
           std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    fs::path next = fs::read_symlink(file, ec);
    if (ec) Fail(Target, "cannot follow the link", ec);
    file = next.is_absolute() ? next : file.parent_path() / next;
  }
  const fs::path folder = FolderOf(file);
  const fs::path temporary = folder / FilePath(TemporaryName(Utf8Of(file.filename())));
  if (std::error_code ec = Remove(temporary)) Fail(Target, "cannot create the file", ec);
  if (Failure f = WriteNew(temporary, Content, AttributesOf(file))) {
    Remove(temporary);
    Fail(Target, f.What, f.Code);
  }
  if (std::error_code ec = Move(temporary, file)) {
    Remove(temporary);
    Fail(Target, "cannot replace the file", ec);
  }
  if (std::error_code ec = SyncFolder(folder)) Fail(Target, "cannot sync the folder", ec);
}

namespace {

// RecoverReplacement, for a caller that holds the folder's lock.
Recovered RecoverHere(const fs::path& folder, const std::vector<std::string>& Tables) {
  const Marker marker = ReadMarker(folder);
  if (marker.Tables) return Finish(folder, *marker.Tables);

  std::vector<Names> names;
  for (const std::string& t : Tables) {
    if (PlainName(t)) names.push_back(NamesOf(folder, t));
  }
  Recovered outcome = Recovered::Nothing;
  const bool anyOld =
      std::any_of(names.begin(), names.end(), [](const Names& N) { return Leftover(N.Old); });
  if (anyOld) {
    // Left by a replacement without a marker (an older version of this
    // code): forward when every table's new content is there, else back.
    const bool whole = std::all_of(names.begin(), names.end(),
                                   [](const Names& N) { return Exists(N.New) || Exists(N.Table); });
    if (whole) {
      for (const Names& n : names) {
        if (!Exists(n.New)) continue;
        Must(Move(n.New, n.Table), n.Table, "cannot move the new table into place");
        outcome = Recovered::Finished;
      }
      Must(SyncFolder(folder), folder, "cannot sync the folder");
      for (const Names& n : names) Must(Remove(n.Old), n.Table, "cannot remove the old table");
      if (outcome == Recovered::Nothing) outcome = Recovered::CleanedUp;
    } else {
      for (const Names& n : names) {
        if (Exists(n.Old)) Must(Move(n.Old, n.Table), n.Table, "cannot put the old table back");
      }
      outcome = Recovered::RolledBack;
    }
  }
  // New tables of a replacement that never reached its marker, a table's
  // unfinished durable write, and the partial files the older code wrote.
  for (const Names& n : names) {
    fs::path partial = n.New;
    partial += ".part";
    const fs::path writing =
        n.Table.parent_path() / FilePath(TemporaryName(Utf8Of(n.Table.filename())));
    for (const fs::path& file : {n.New, partial, writing}) {
      if (!Leftover(file)) continue;
      Must(Remove(file), n.Table, "cannot remove an unfinished new table");
      if (outcome == Recovered::Nothing) outcome = Recovered::CleanedUp;
    }
  }
  if (marker.Present) {
    const fs::path file = folder / FilePath(std::string(kReplacementMarker));
    Must(Remove(file), file, "cannot remove the replacement marker");
    if (outcome == Recovered::Nothing) outcome = Recovered::CleanedUp;
  }
  if (outcome != Recovered::Nothing) Must(SyncFolder(folder), folder, "cannot sync the folder");
  return outcome;
}

}  // namespace

void ReplaceTables(const fs::path& FolderGiven, const std::vector<NewTable>& Tables,
                   const ReplaceHooks& Hooks) {
  const fs::path folder = FolderGiven.empty() ? fs::path(".") : FolderGiven;
  std::vector<std::string> tableNames;
  for (const NewTable& t : Tables) tableNames.push_back(t.Name);
  // Held until the last step is done: no other writer, and no recovery,
  // moves a table of this folder meanwhile.
  std::optional<FolderLock> lock;
  try {
    lock.emplace(folder, Hooks.LockWait);
  } catch (const WriteError& e) {
    const fs::path first = Tables.empty() ? folder : folder / FilePath(Tables.front().Name);
    throw WriteError(Utf8Of(first), e.code(), e.reason());
  }
  RecoverHere(folder, tableNames);

  int step = 0;
  auto done = [&] {
    ++step;
    if (Hooks.AfterStep) Hooks.AfterStep(step);
  };
  auto move = [&](const fs::path& From, const fs::path& To) {
    std::error_code ec;
    if (Hooks.Rename) {
      Hooks.Rename(From, To, ec);
    } else {
      ec = Move(From, To);
    }
    return ec;
  };
  std::vector<Names> names;
  for (const NewTable& t : Tables) names.push_back(NamesOf(folder, t.Name));
  const fs::path marker = folder / FilePath(std::string(kReplacementMarker));

  // Before the marker: a failure removes what was written; the old tables
  // were never touched.
  auto dropNew = [&](std::size_t Count) {
    for (std::size_t i = 0; i < Count; ++i) Remove(names[i].New);
  };
  for (std::size_t i = 0; i < Tables.size(); ++i) {
    Failure f{Remove(names[i].New), "cannot create the table"};
    if (!f) f = WriteNew(names[i].New, Tables[i].Content, AttributesOf(names[i].Table));
    if (f) {
      dropNew(i + 1);
      Fail(names[i].Table, f.What, f.Code);
    }
    done();
  }
  std::error_code ec = SyncFolder(folder);
  if (!ec) ec = WriteNew(marker, MarkerText(Tables), {}).Code;
  if (!ec) ec = SyncFolder(folder);
  if (ec) {
    Remove(marker);
    dropNew(Tables.size());
    Fail(marker, "cannot write the replacement marker", ec);
  }
  done();

  // Moves. A failure puts back what was moved: the new tables first, then the
  // old ones; should one of those moves fail, the marker stays and the next
  // recovery finishes the replacement instead.
  std::vector<bool> aside(Tables.size(), false), placed(Tables.size(), false);
  auto undo = [&](const fs::path& Table, const std::string& What, const std::error_code& Cause) {
    bool back = true;
    for (std::size_t i = Tables.size(); back && i-- > 0;) {
      if (placed[i] && move(names[i].Table, names[i].New)) back = false;
    }
    for (std::size_t i = Tables.size(); back && i-- > 0;) {
      if (aside[i] && move(names[i].Old, names[i].Table)) back = false;
    }
    if (back) {
      SyncFolder(folder);
      Remove(marker);
      SyncFolder(folder);
      dropNew(Tables.size());
    }
    Fail(Table, What, Cause);
  };
  for (std::size_t i = 0; i < Tables.size(); ++i) {
    if (!Exists(names[i].Table)) continue;
    if (std::error_code e = move(names[i].Table, names[i].Old))
      undo(names[i].Table, "cannot move the old table aside", e);
    aside[i] = true;
    done();
  }
  for (std::size_t i = 0; i < Tables.size(); ++i) {
    if (std::error_code e = move(names[i].New, names[i].Table))
      undo(names[i].Table, "cannot move the new table into place", e);
    placed[i] = true;
    done();
  }
  Must(SyncFolder(folder), folder, "cannot sync the folder");

  // The new pair is in place; what is left is cleaning up, which a later
  // recovery repeats should it fail here.
  for (std::size_t i = 0; i < Tables.size(); ++i) {
    if (!aside[i]) continue;
    Must(Remove(names[i].Old), names[i].Table, "cannot remove the old table");
    done();
  }
  Must(SyncFolder(folder), folder, "cannot sync the folder");
  Must(Remove(marker), marker, "cannot remove the replacement marker");
  Must(SyncFolder(folder), folder, "cannot sync the folder");
  done();
}

Recovered RecoverReplacement(const fs::path& FolderGiven, const std::vector<std::string>& Tables,
                             std::chrono::milliseconds LockWait) {
  const fs::path folder = FolderGiven.empty() ? fs::path(".") : FolderGiven;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Recovered::Nothing;
  std::optional<FolderLock> lock;
  try {
    lock.emplace(folder, LockWait);
  } catch (const WriteError&) {
    // No lock file can be made here (a folder this user may only read):
    // nor can any leftover be moved, so looking is all that is left to do,
    // and a failure to move one says why.
  }
  return RecoverHere(folder, Tables);
}

bool ReplacementUnderWay(const fs::path& Table) {
  return PendingReplacement(Table).has_value();
}

std::optional<fs::path> PendingReplacement(const fs::path& Table) {
  const Marker marker = ReadMarker(FolderOf(Table));
  if (!marker.Tables) return std::nullopt;
  const std::string name = Utf8Of(Table.filename());
  for (const std::string& t : *marker.Tables) {
    if (!SameName(t, name)) continue;
    const fs::path fresh = FolderOf(Table) / FilePath(NewTableName(t));
    return Exists(fresh) ? fresh : Table;
  }
  return std::nullopt;
}

}  // namespace paradox
