// SPDX-License-Identifier: MIT
// Replacing a pair of tables: stopped after every step, the folder holds a
// complete pair for a reader and the next recovery leaves exactly one pair;
// leftovers of older replacements; durable writes keep permissions, follow
// links and name the cause when the disk is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "paradox/Replace.h"
#include "paradox/System.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/SmallDisk.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using paradox::Recovered;

// Interrupts the replacement of two tables at chosen points, and checks what a reader would see
// and which names remain in the folder. Hooks either throw after a given step or make a given
// rename fail; RecoverReplacement then runs as the next recovery would. Other cases lay out
// leftover files by hand before recovering. File contents tell the pairs apart: "velho" marks the
// old one and "novo" the new one. The last tests cover permissions, links and a full disk, where
// WriteFileDurably is also called directly.
struct Stop {};  // thrown by the step hook: the replacement ends there, as if killed

// The order matters: steps and renames are numbered by it, Pair gives its contents in it, and the
// folder listings are compared with it as it stands.
const std::vector<std::string> kPair = {"Banco1.db", "Banco2.db"};

// A file that cannot be opened reads as an empty string, so callers that must tell missing from
// empty have to check for the file first.
std::string Slurp(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a reader gets for each table of the pair: the pending new content
// while a replacement names the table, the table itself otherwise.
std::vector<std::optional<std::string>> ReaderView(const fs::path& Folder) {
  std::vector<std::optional<std::string>> view;
  for (const std::string& t : kPair) {
    const fs::path table = Folder / t;
    const fs::path file = paradox::PendingReplacement(table).value_or(table);
    // A missing table becomes nullopt, which keeps it apart from one that exists but is empty.
    view.push_back(fs::exists(file) ? std::optional(Slurp(file)) : std::nullopt);
  }
  return view;
}

std::vector<std::optional<std::string>> Pair(const std::string& Tag) {
  return {Tag + " 1", Tag + " 2"};
}

struct StopCase {
  const char* Name;
  bool OldPair;  // the folder held a pair before
  int Step;      // the hook stops after this step
  bool New;      // the new pair is what stays
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const StopCase& C, std::ostream* Os) { *Os << C.Name; }

class ReplaceStopped : public testing::TestWithParam<StopCase> {};

// Steps with an old pair: 1-2 new tables written, 3 marker, 4-5 old ones
// aside, 6-7 new ones in place, 8-9 old ones removed, 10 marker removed.
// Without an old pair there is nothing to move aside or remove: 1-2, 3, 4-5,
// 6.
TEST_P(ReplaceStopped, LeavesACompletePairAndRecoveryOneClean) {
  const StopCase& c = GetParam();
  testsupport::ScratchFolder folder("replace");
  if (c.OldPair) {
    folder.Write(kPair[0], "velho 1");
    folder.Write(kPair[1], "velho 2");
  }
  paradox::ReplaceHooks hooks;
  hooks.AfterStep = [&](int Step) {
    // A step number that is never reached throws nothing and fails the EXPECT_THROW below, so the
    // cases also prove that the replacement has at least that many steps.
    if (Step == c.Step) throw Stop{};
  };
  EXPECT_THROW(paradox::ReplaceTables(folder.Path(), {{kPair[0], "novo 1"}, {kPair[1], "novo 2"}},
                                      hooks),
               Stop);

  // The outcome is all or nothing: both new tables, both old ones, or none when the folder started
  // empty.
  const auto expected = c.New ? Pair("novo") : c.OldPair ? Pair("velho")
                                                         : std::vector<std::optional<std::string>>{
                                                               std::nullopt, std::nullopt};
  // Checked before any recovery: a reader that comes along in the middle must already see a
  // complete pair.
  EXPECT_EQ(ReaderView(folder.Path()), expected);

  const Recovered r = paradox::RecoverReplacement(folder.Path(), kPair);
  const int last = c.OldPair ? 10 : 6;  // the marker removed: nothing is left to do
  // After each step but the last there is something left to finish or clean up, even if the tables
  // themselves are already right.
  EXPECT_EQ(r == Recovered::Nothing, c.Step == last);
  EXPECT_EQ(ReaderView(folder.Path()), expected);
  std::vector<std::string> names;
  // Both entries of expected are present or both are missing, so one present entry stands for the
  // two names.
  for (const auto& t : expected) {
    if (t) names = kPair;
  }
  EXPECT_EQ(folder.Names(), names);
  // A second recovery finds no work, which shows that the first one was complete.
  EXPECT_EQ(paradox::RecoverReplacement(folder.Path(), kPair), Recovered::Nothing);
}

// Lists a stop after each of the 10 steps with an old pair and the 6 steps without one. Step 3,
// the marker, is the turning point: a stop after step 2 keeps the old state, while a stop after
// step 3 already yields the new pair, although no table has moved yet.
std::vector<StopCase> StopCases() {
  static const char* const kWithOld[] = {
      "Old_FirstWritten",  "Old_SecondWritten", "Old_Marker",       "Old_FirstAside",
      "Old_SecondAside",   "Old_FirstPlaced",   "Old_SecondPlaced", "Old_FirstRemoved",
      "Old_SecondRemoved", "Old_MarkerRemoved"};
  static const char* const kWithout[] = {"New_FirstWritten", "New_SecondWritten", "New_Marker",
                                         "New_FirstPlaced", "New_SecondPlaced",
                                         "New_MarkerRemoved"};
  std::vector<StopCase> cases;
  for (int step = 1; step <= 10; ++step) cases.push_back({kWithOld[step - 1], true, step, step >= 3});
  for (int step = 1; step <= 6; ++step)
    cases.push_back({kWithout[step - 1], false, step, step >= 3});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, ReplaceStopped, testing::ValuesIn(StopCases()),
                         [](const testing::TestParamInfo<StopCase>& I) { return I.param.Name; });

TEST(ReplaceTest, AStepThatFailsPutsTheOldPairBack) {
  // The four renames in order: the two old tables aside, then the two new ones into place.
  for (int failing = 1; failing <= 4; ++failing) {
    SCOPED_TRACE(failing);
    testsupport::ScratchFolder folder("replace");
    folder.Write(kPair[0], "velho 1");
    folder.Write(kPair[1], "velho 2");
    int moves = 0;
    paradox::ReplaceHooks hooks;
    hooks.Rename = [&](const fs::path& From, const fs::path& To, std::error_code& Ec) {
      // Only the chosen rename fails. The moves that undo the earlier ones come later in the count
      // and go through.
      if (++moves == failing) {
        Ec = std::make_error_code(std::errc::permission_denied);
      } else {
        fs::rename(From, To, Ec);
      }
    };
    try {
      paradox::ReplaceTables(folder.Path(), {{kPair[0], "novo 1"}, {kPair[1], "novo 2"}}, hooks);
      ADD_FAILURE() << "no error";
    } catch (const paradox::WriteError& e) {
      EXPECT_EQ(e.kind(), paradox::WriteFault::NoPermission);
      // Renames 1 and 3 concern the first table, 2 and 4 the second. The error has to name the
      // table itself, not a temporary file.
      EXPECT_EQ(fs::path(e.file()).filename(), failing % 2 == 1 ? kPair[0] : kPair[1]);
    }
    EXPECT_EQ(ReaderView(folder.Path()), Pair("velho"));
    // Neither the marker nor any temporary file may remain after the undoing.
    EXPECT_EQ(folder.Names(), kPair);
  }
}

// When even the undoing fails, the marker stays and the next recovery puts
// the new pair in place.
TEST(ReplaceTest, AFailedUndoIsFinishedByTheNextRecovery) {
  testsupport::ScratchFolder folder("replace");
  folder.Write(kPair[0], "velho 1");
  folder.Write(kPair[1], "velho 2");
  int moves = 0;
  paradox::ReplaceHooks hooks;
  hooks.Rename = [&](const fs::path& From, const fs::path& To, std::error_code& Ec) {
    ++moves;  // 1-2 aside, 3 first placed, 4 fails, 5 the undoing of 3 fails
    // Failing from the fourth rename onwards also blocks the undoing, unlike the previous test,
    // where one rename fails.
    if (moves >= 4) {
      Ec = std::make_error_code(std::errc::io_error);
    } else {
      fs::rename(From, To, Ec);
    }
  };
  EXPECT_THROW(
      paradox::ReplaceTables(folder.Path(), {{kPair[0], "novo 1"}, {kPair[1], "novo 2"}}, hooks),
      paradox::WriteError);
  // The second table is the one whose placing failed, so the marker must still cover it.
  EXPECT_TRUE(paradox::ReplacementUnderWay(folder.Path() / kPair[1]));
  // The reader gets the first table from its final place and the second from its pending file, and
  // still sees one matching pair.
  EXPECT_EQ(ReaderView(folder.Path()), Pair("novo"));
  EXPECT_EQ(paradox::RecoverReplacement(folder.Path(), kPair), Recovered::Finished);
  EXPECT_EQ(ReaderView(folder.Path()), Pair("novo"));
  EXPECT_EQ(folder.Names(), kPair);
}

// Files an older replacement (one without a marker) may have left.
struct LeftoverCase {
  const char* Name;
  // Written to the folder before recovery runs; the names beginning with a dot are the leftovers.
  std::vector<std::pair<std::string, std::string>> Files;  // name, content
  Recovered Outcome;
  // One entry for each name in kPair, in that order.
  std::vector<std::optional<std::string>> Pair;  // what stays
};

void PrintTo(const LeftoverCase& C, std::ostream* Os) { *Os << C.Name; }

class ReplaceLeftovers : public testing::TestWithParam<LeftoverCase> {};

TEST_P(ReplaceLeftovers, AreFinishedOrUndoneNeverLosingTheOnlyCopy) {
  const LeftoverCase& c = GetParam();
  testsupport::ScratchFolder folder("replace");
  for (const auto& [name, content] : c.Files) folder.Write(name, content);
  // The outcome is checked along with the files, because different paths can end with the same
  // pair in place.
  EXPECT_EQ(paradox::RecoverReplacement(folder.Path(), kPair), c.Outcome);
  EXPECT_EQ(ReaderView(folder.Path()), c.Pair);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kPair.size(); ++i) {
    // Only the tables' own names may be left, so each leftover must have been moved or deleted.
    if (c.Pair[i]) names.push_back(kPair[i]);
  }
  EXPECT_EQ(folder.Names(), names);
}

// The cases follow from which tables are in their places. When both are, the leftovers are
// deleted, whichever pair it is. When one is missing and its new content is at hand, the
// replacement is finished: in FirstNewPlacedSecondMissing the second new table joins the first.
// When only the old copy of a missing table exists, that copy is moved back. A marker with nothing
// but its first line does not start a replacement, so the old pair stays.
INSTANTIATE_TEST_SUITE_P(
    States, ReplaceLeftovers,
    testing::Values(
        LeftoverCase{"NewTablesNeverPlaced",
                     {{"Banco1.db", "velho 1"}, {"Banco2.db", "velho 2"},
                      {".Banco1.db.novo", "meio"}},
                     Recovered::CleanedUp,
                     Pair("velho")},
        LeftoverCase{"APartialFileOfTheOlderWriter",
                     {{"Banco1.db", "velho 1"}, {"Banco2.db", "velho 2"},
                      {".Banco2.db.novo.part", "meio"}, {".Banco1.db.gravando", "meio"}},
                     Recovered::CleanedUp,
                     Pair("velho")},
        LeftoverCase{"OneOldAsideNewNotYetPlaced",
                     {{".Banco1.db.antigo", "velho 1"}, {"Banco2.db", "velho 2"},
                      {".Banco1.db.novo", "novo 1"}, {".Banco2.db.novo", "novo 2"}},
                     Recovered::Finished,
                     Pair("novo")},
        LeftoverCase{"FirstNewPlacedSecondMissing",
                     {{"Banco1.db", "novo 1"}, {".Banco1.db.antigo", "velho 1"},
                      {".Banco2.db.antigo", "velho 2"}, {".Banco2.db.novo", "novo 2"}},
                     Recovered::Finished,
                     Pair("novo")},
        LeftoverCase{"KilledAtTheLastRemoval",
                     {{"Banco1.db", "novo 1"}, {"Banco2.db", "novo 2"},
                      {".Banco2.db.antigo", "velho 2"}},
                     Recovered::CleanedUp,
                     Pair("novo")},
        LeftoverCase{"OnlyTheOldCopyOfOneTable",
                     {{"Banco1.db", "velho 1"}, {".Banco2.db.antigo", "velho 2"}},
                     Recovered::RolledBack,
                     Pair("velho")},
        LeftoverCase{"AnIncompleteMarkerMovedNothing",
                     {{"Banco1.db", "velho 1"}, {"Banco2.db", "velho 2"},
                      {".Banco1.db.novo", "novo 1"}, {".troca-em-andamento", "troca de tabelas\n"}},
                     Recovered::CleanedUp,
                     Pair("velho")}),
    [](const testing::TestParamInfo<LeftoverCase>& I) { return I.param.Name; });

TEST(ReplaceTest, TheNewTableTakesTheOldOnesPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits are POSIX";
#else
  testsupport::ScratchFolder folder("replace");
  folder.Write(kPair[0], "velho 1");
  ::chmod(folder.PathOf(kPair[0]).c_str(), 0640);
  // Only the first table has an old version here, so this also covers a folder that held half of
  // the pair.
  paradox::ReplaceTables(folder.Path(), {{kPair[0], "novo 1"}, {kPair[1], "novo 2"}});
  struct stat s {};
  ASSERT_EQ(::stat(folder.PathOf(kPair[0]).c_str(), &s), 0);
  // The mask drops the file type bits that st_mode carries besides the permissions.
  EXPECT_EQ(s.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Read(kPair[0]), "novo 1");
#endif
}

// An installed bank may be read-only (on Windows, the read-only attribute):
// it is replaced all the same, and no old table is left behind.
TEST(ReplaceTest, AReadOnlyOldPairIsReplacedWithNothingLeftBehind) {
  testsupport::ScratchFolder folder("replace");
  for (const std::string& t : kPair) {
    folder.Write(t, "velho");
    // All three write bits go, which on Windows sets the read-only attribute. There it blocks
    // deleting the file, whereas POSIX looks at the folder's permissions.
    fs::permissions(folder.Path() / t, fs::perms::owner_write | fs::perms::group_write |
                                           fs::perms::others_write,
                    fs::perm_options::remove);
  }
  paradox::ReplaceTables(folder.Path(), {{kPair[0], "novo 1"}, {kPair[1], "novo 2"}});
  EXPECT_EQ(ReaderView(folder.Path()), Pair("novo"));
  EXPECT_EQ(folder.Names(), kPair);
  // A leftover old table that is read-only is removed too.
  folder.Write(".Banco2.db.antigo", "velho");
  fs::permissions(folder.Path() / ".Banco2.db.antigo", fs::perms::owner_write,
                  fs::perm_options::remove);
  // Here the deletion happens in recovery and not in the replacement, so it has to cope with a
  // read-only file by itself.
  EXPECT_EQ(paradox::RecoverReplacement(folder.Path(), kPair), Recovered::CleanedUp);
  EXPECT_EQ(folder.Names(), kPair);
}

#ifndef _WIN32
// Returns 0 when the file cannot be examined, which matches neither of the modes expected below,
// so a missing file fails the comparison.
mode_t ModeOf(const std::string& Path) {
  struct stat s {};
  return ::stat(Path.c_str(), &s) == 0 ? (s.st_mode & 07777) : 0;
}
#endif

TEST(WriteFileDurablyTest, KeepsPermissionsAndWritesThroughALink) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits and links are POSIX here";
#else
  testsupport::ScratchFolder folder("durable");
  folder.Write("chave.txt", "antiga");
  ::chmod(folder.PathOf("chave.txt").c_str(), 0600);
  fs::create_directory(folder.Path() / "outra");
  // A relative target is resolved from the folder of the link, so ../chave.txt leads from outra
  // back to the file above it.
  fs::create_symlink("../chave.txt", folder.Path() / "outra" / "link.txt");

  paradox::WriteFileDurably(folder.Path() / "outra" / "link.txt", "nova");
  // Renaming a temporary file onto the link itself would have turned it into a regular file and
  // left the target with its old content.
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "outra" / "link.txt"));
  EXPECT_EQ(folder.Read("chave.txt"), "nova");
  EXPECT_EQ(ModeOf(folder.PathOf("chave.txt")), 0600u);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"chave.txt", "outra"}));

  // A new file's mode depends on the umask: 0666 without the bits of 022 is 0644. Setting it makes
  // the result the same wherever the test runs, and since it applies to the whole process it is
  // put back right after the write.
  const mode_t mask = ::umask(022);
  paradox::WriteFileDurably(folder.Path() / "nova.txt", "x");
  ::umask(mask);
  EXPECT_EQ(ModeOf(folder.PathOf("nova.txt")), 0644u);
#endif
}

TEST(WriteFileDurablyTest, AFullDiskIsSaidSoAndLeavesEverythingAsItWas) {
  testsupport::ScratchFolder scratch("durable");
  const fs::path disk = scratch.Path() / "disco";
  fs::create_directory(disk);
  testsupport::SmallDisk small(disk, 256);
  // Mounting may not be possible for the user or platform running the tests, so that is a skip and
  // not a failure.
  if (!small.Mounted()) GTEST_SKIP() << "no small disk can be mounted here";
  {
    // Each temporary stream closes at the end of its statement, so both tables are on the disk
    // before it is filled.
    std::ofstream(disk / kPair[0]) << "velho 1";
    std::ofstream(disk / kPair[1]) << "velho 2";
  }
  small.Fill();
  // 65536 bytes for each table, so a write cannot fit into a few bytes left over.
  const std::string big(64 * 1024, 'n');
  try {
    paradox::ReplaceTables(disk, {{kPair[0], big}, {kPair[1], big}});
    ADD_FAILURE() << "the full disk took the tables";
  } catch (const paradox::WriteError& e) {
    EXPECT_EQ(e.kind(), paradox::WriteFault::NoSpace) << e.what();
    // The new tables are written in order, so the first one is where the space runs out.
    EXPECT_EQ(fs::path(e.file()).filename(), kPair[0]);
  }
  // The failure comes while new tables are being written, before the marker, so the old pair must
  // be untouched.
  EXPECT_EQ(ReaderView(disk), Pair("velho"));
  try {
    paradox::WriteFileDurably(disk / kPair[1], big);
    ADD_FAILURE() << "the full disk took the file";
  } catch (const paradox::WriteError& e) {
    EXPECT_EQ(e.kind(), paradox::WriteFault::NoSpace) << e.what();
    // The error carries the full path in UTF-8, so it is compared with the path converted the same
    // way.
    EXPECT_EQ(e.file(), paradox::Utf8Of(disk / kPair[1]));
  }
  // The old content has to survive, which writing straight over the file would not ensure.
  EXPECT_EQ(Slurp(disk / kPair[1]), "velho 2");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk)) names.push_back(entry.path().filename().string());
  // A directory iterator gives no particular order, so the names are sorted before comparing.
  // Nothing half-written may be left beside the pair and the file that takes up the space.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Banco1.db", "Banco2.db", "enche"}));
}

}  // namespace
