// SPDX-License-Identifier: MIT
// Writing files so that neither a crash nor a power cut leaves one half
// written, and replacing a set of tables (a bank's pair) as one: a reader
// sees either every old table or every new one, and whatever a kill or a
// power cut leaves behind is finished by the next RecoverReplacement.
//
// A replacement in folder F of tables T1..Tn goes in this order:
//   1. each new table is written to ".Ti.novo" and synced;
//   2. the marker F/.troca-em-andamento, naming T1..Tn, is written and
//      synced, then the folder; from here on the replacement only goes forward;
//   3. each existing Ti is moved aside to ".Ti.antigo";
//   4. each ".Ti.novo" is moved to Ti; the folder is synced;
//   5. each ".Ti.antigo" is removed; then the marker; the folder is synced.
// While the marker is there, the new content of Ti is ".Ti.novo" when that
// exists and Ti otherwise (PendingReplacement). The folder's writers' lock
// (FolderLock.h) is held from before step 1 until after step 5, and by every
// recovery: a marker whose lock is free was left by a writer that is gone.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "paradox/Error.h"
#include "paradox/FolderLock.h"

namespace paradox {

// Why a file could not be written.
enum class WriteFault {
  NoSpace,             // the disk (or the user's quota) is full
  NoPermission,        // the folder or file may not be written
  ReadOnlyFileSystem,  // the disk is mounted read-only or write-protected
  Other,               // reason() holds the system's words, in English
};

// A file or folder that could not be written, created, moved or removed.
// file() names the file the caller asked for (a table, an output file), never
// the temporary one beside it.
class WriteError : public IoError {
 public:
  WriteError(std::string File, std::error_code Code, std::string Reason);
  WriteFault kind() const { return kind_; }
  // The system's error, for callers that name causes beyond kind().
  const std::error_code& code() const { return code_; }

 private:
  std::error_code code_;
  WriteFault kind_;
};

// The marker's file name, and the names a table takes during a replacement.
inline constexpr std::string_view kReplacementMarker = ".troca-em-andamento";
std::string NewTableName(const std::string& TableFile);  // ".NAME.novo"
std::string OldTableName(const std::string& TableFile);  // ".NAME.antigo"

// Writes Content to Target through a temporary file beside it (".NAME.gravando"),
// synced and then moved over Target, and syncs the folder. When Target is a symbolic
// link the file it leads to is written, and the link stays. An existing
// file keeps its permission bits (and its owner where the system lets
// it). Throws WriteError naming Target; Target is untouched then.
void WriteFileDurably(const std::filesystem::path& Target, std::string_view Content);

// One table of a replacement: its file name inside the folder and its bytes.
struct NewTable {
  std::string Name;
  std::string Content;
};

// What tests may change in ReplaceTables.
struct ReplaceHooks {
  // Moves a file, setting the error code on failure; empty: the system's
  // move, which replaces an existing file.
  std::function<void(const std::filesystem::path&, const std::filesystem::path&, std::error_code&)>
      Rename;
  // Called after each step that was done, numbered from 1 in the order of
  // the header comment (a step per file); an exception thrown here leaves
  // the folder as a kill at that point would.
  std::function<void(int Step)> AfterStep;
  // How long to wait for the folder's lock (FolderLock.h).
  std::chrono::milliseconds LockWait = kLockWait;
};

// Replaces the tables in Folder by Tables (created where missing), all or
// none, as the header comment describes, holding the folder's lock
// throughout (FolderBusyError when another writer keeps it longer than
// Hooks.LockWait); runs RecoverReplacement first. A new
// table keeps the permissions of the one it replaces. When a step fails the
// steps done are undone and WriteError is thrown naming the table; should
// the undoing fail too, the marker stays, so that the next recovery finishes
// the replacement.
void ReplaceTables(const std::filesystem::path& Folder, const std::vector<NewTable>& Tables,
                   const ReplaceHooks& Hooks = {});

// What RecoverReplacement did.
enum class Recovered {
  Nothing,     // nothing was left over
  Finished,    // an interrupted replacement was finished: the new tables are in place
  RolledBack,  // old tables moved aside were put back (no new table was whole)
  CleanedUp,   // only leftovers of a finished or an unstarted replacement were removed
};

// Finishes or undoes a replacement interrupted in Folder. With the marker
// there it finishes it; without it, Tables (the file names of the pair the
// caller knows) say which leftovers to look for: ".novo" files of a
// replacement that never started, and unfinished ".gravando" files, are removed, and ".antigo"
// tables put aside by an older version of this code are put back, or removed once the pair is whole
// again. Never removes the only copy of a table. Holds the folder's lock meanwhile, so that a
// replacement still under way is left alone: throws FolderBusyError when it is not free within
// LockWait. Throws WriteError when a file cannot be moved or removed.
Recovered RecoverReplacement(const std::filesystem::path& Folder,
                             const std::vector<std::string>& Tables,
                             std::chrono::milliseconds LockWait = kLockWait);

// Whether a replacement marker in the folder of Table names it.
bool ReplacementUnderWay(const std::filesystem::path& Table);

// While a replacement marked in Table's folder names it: the file that holds
// Table's new content (".NAME.novo" while it exists, else Table). nullopt
// when no replacement names it.
std::optional<std::filesystem::path> PendingReplacement(const std::filesystem::path& Table);

}  // namespace paradox
