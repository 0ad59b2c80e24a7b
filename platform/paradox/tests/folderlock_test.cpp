// SPDX-License-Identifier: MIT
// The writers' lock of a bank folder: contended by threads (each with its
// own open file) and by processes, let go by a killed holder, what a reader
// tells without taking it, lock files that are not files, and a replacement
// under way that neither a second writer nor a recovery may touch.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "paradox/FolderLock.h"
#include "paradox/Replace.h"
#include "testsupport/ScratchFolder.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using paradox::FolderLock;
using paradox::LockState;

const std::vector<std::string> kPair = {"Banco1.db", "Banco2.db"};
const std::string kLock(paradox::kLockFile);

std::string Slurp(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs Body in a thread of its own, which opens the lock file on its own.
template <class F>
auto InAnotherThread(F Body) {
  return std::async(std::launch::async, Body).get();
}

TEST(FolderLockTest, AnotherThreadWaitsThenGivesUpWhileTheSameThreadMayTakeItAgain) {
  testsupport::ScratchFolder folder("lock");
  {
    FolderLock held(folder.Path(), 0ms);
    EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Held);
    const bool refused = InAnotherThread([&] {
      try {
        FolderLock second(folder.Path(), 100ms);
        return false;
      } catch (const paradox::FolderBusyError& e) {
        EXPECT_EQ(e.file(), folder.Path().string());
        return true;
      }
    });
    EXPECT_TRUE(refused) << "a second thread took a held lock";
    // A nested holder in the thread that holds it shares the lock, and its
    // end does not let go of the outer one.
    { FolderLock nested(folder.Path(), 0ms); }
    EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Held);
  }
  // Let go with no replacement marked: nothing is left in the folder.
  EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Unknown);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

TEST(FolderLockTest, AWaitingThreadGetsTheLockOnceItIsLetGo) {
  testsupport::ScratchFolder folder("lock");
  std::optional<FolderLock> held;
  held.emplace(folder.Path(), 0ms);
  std::promise<void> started;
  auto waiter = std::async(std::launch::async, [&] {
    started.set_value();
    // Long enough for any machine: it only ends early when the lock is free.
    FolderLock second(folder.Path(), 120s);
    return paradox::FolderLockState(folder.Path());
  });
  started.get_future().wait();
  held.reset();
  // Seen from the waiter while it holds it: the name it locked is the one
  // in the folder, although the first holder removed its file.
  EXPECT_EQ(waiter.get(), LockState::Held);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

#ifndef _WIN32
// A child process that takes the folder's lock, says so through a pipe and
// waits to be killed.
pid_t HolderProcess(const fs::path& Folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    try {
      FolderLock lock(Folder, 0ms);
      const char byte = 'x';
      if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
      for (;;) ::pause();
    } catch (...) {
      ::_exit(2);
    }
  }
  ::close(ready[1]);
  char byte = 0;
  const bool told = child > 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (!told && child > 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "the holder process ended with status " << status;
    return -1;
  }
  return child;
}
#endif

TEST(FolderLockTest, AProcessKilledHoldingItLeavesTheLockFree) {
#ifdef _WIN32
  GTEST_SKIP() << "fork and SIGKILL are POSIX";
#else
  testsupport::ScratchFolder folder("lock");
  const pid_t holder = HolderProcess(folder.Path());
  ASSERT_GT(holder, 0);
  EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Held);
  EXPECT_THROW(FolderLock(folder.Path(), 50ms), paradox::FolderBusyError);

  ASSERT_EQ(::kill(holder, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // Its lock file stays, and nobody holds it.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{kLock});
  EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Free);
  { FolderLock mine(folder.Path(), 0ms); }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
#endif
}

// What the folder holds under the lock file's name, and what a reader and a
// writer make of it.
struct LockFileCase {
  const char* Name;
  void (*Make)(const fs::path& File);
  LockState Reader;
  bool WriterTakesIt;
};

void PrintTo(const LockFileCase& C, std::ostream* Os) { *Os << C.Name; }

class LockFiles : public testing::TestWithParam<LockFileCase> {};

TEST_P(LockFiles, AreToldApartWithoutBeingChanged) {
  const LockFileCase& c = GetParam();
  testsupport::ScratchFolder folder("lock");
  const fs::path file = folder.Path() / kLock;
  if (c.Make) c.Make(file);
  const std::vector<std::string> before = folder.Names();
  EXPECT_EQ(paradox::FolderLockState(folder.Path()), c.Reader);
  EXPECT_EQ(folder.Names(), before) << "the reader changed the folder";
  if (c.WriterTakesIt) {
    FolderLock lock(folder.Path(), 0ms);
  } else {
    EXPECT_THROW(FolderLock(folder.Path(), 0ms), paradox::WriteError);
    EXPECT_EQ(folder.Names(), before);
  }
}

std::vector<LockFileCase> LockFileCases() {
  std::vector<LockFileCase> cases = {
      {"Missing", nullptr, LockState::Unknown, true},
      {"LeftByAKilledWriter", [](const fs::path& F) { std::ofstream{F}; }, LockState::Free, true},
      {"AFolder", [](const fs::path& F) { fs::create_directory(F); }, LockState::Unknown, false},
  };
#ifndef _WIN32
  // A link could make the writer create a file wherever it leads.
  cases.push_back({"ALinkToAFileNotThere",
                   [](const fs::path& F) { fs::create_symlink("elsewhere", F); },
                   LockState::Unknown, false});
  cases.push_back(
      {"AFifo", [](const fs::path& F) { ::mkfifo(F.c_str(), 0600); }, LockState::Unknown, false});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, LockFiles, testing::ValuesIn(LockFileCases()),
                         [](const testing::TestParamInfo<LockFileCase>& I) {
                           return std::string(I.param.Name);
                         });

// A replacement paused after a step in one thread, while another thread
// tries a second replacement and a recovery of that folder.
struct Paused {
  std::promise<void> reached, resume;
  std::future<void> done;

  Paused(const fs::path& Folder, int Step) {
    std::shared_future<void> go = resume.get_future().share();
    done = std::async(std::launch::async, [this, Folder, Step, go] {
      paradox::ReplaceHooks hooks;
      hooks.AfterStep = [&](int S) {
        if (S != Step) return;
        reached.set_value();
        go.wait();
      };
      paradox::ReplaceTables(Folder, {{kPair[0], "novo 1"}, {kPair[1], "novo 2"}}, hooks);
    });
    reached.get_future().wait();
  }
  ~Paused() {
    if (done.valid()) {
      resume.set_value();
      done.wait();
    }
  }
};

std::vector<std::pair<std::string, std::string>> Contents(const testsupport::ScratchFolder& F) {
  std::vector<std::pair<std::string, std::string>> all;
  for (const std::string& name : F.Names()) all.emplace_back(name, Slurp(F.Path() / name));
  return all;
}

class LiveReplacement : public testing::TestWithParam<int> {};

// Steps: 1-2 new tables written, 3 marker, 4-5 old ones aside, 6-7 new
// ones in place, 8-9 old ones removed, 10 marker removed.
TEST_P(LiveReplacement, IsLeftAloneByASecondWriterAndByARecovery) {
  testsupport::ScratchFolder folder("lock");
  folder.Write(kPair[0], "velho 1");
  folder.Write(kPair[1], "velho 2");
  {
    Paused first(folder.Path(), GetParam());
    const auto during = Contents(folder);
    EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Held);
    paradox::ReplaceHooks quick;
    quick.LockWait = 50ms;
    EXPECT_THROW(paradox::ReplaceTables(folder.Path(),
                                        {{kPair[0], "outro 1"}, {kPair[1], "outro 2"}}, quick),
                 paradox::FolderBusyError);
    EXPECT_THROW(paradox::RecoverReplacement(folder.Path(), kPair, 50ms), paradox::FolderBusyError);
    EXPECT_EQ(Contents(folder), during) << "the folder changed under a live replacement";
    first.resume.set_value();
    first.done.get();
  }
  EXPECT_EQ(Slurp(folder.Path() / kPair[0]), "novo 1");
  EXPECT_EQ(Slurp(folder.Path() / kPair[1]), "novo 2");
  EXPECT_EQ(folder.Names(), kPair);
}

INSTANTIATE_TEST_SUITE_P(Steps, LiveReplacement, testing::Values(1, 3, 5, 7, 9),
                         [](const testing::TestParamInfo<int>& I) {
                           return "Step" + std::to_string(I.param);
                         });

TEST(FolderLockTest, AReplacementStoppedAfterItsMarkerLeavesTheLockFileFree) {
  testsupport::ScratchFolder folder("lock");
  folder.Write(kPair[0], "velho 1");
  folder.Write(kPair[1], "velho 2");
  struct Stop {};
  paradox::ReplaceHooks hooks;
  hooks.AfterStep = [](int Step) {
    if (Step == 5) throw Stop{};
  };
  EXPECT_THROW(
      paradox::ReplaceTables(folder.Path(), {{kPair[0], "novo 1"}, {kPair[1], "novo 2"}}, hooks),
      Stop);
  // The marker stays, and beside it the lock file that says its writer is gone.
  EXPECT_TRUE(paradox::ReplacementUnderWay(folder.Path() / kPair[0]));
  EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Free);
  EXPECT_EQ(paradox::RecoverReplacement(folder.Path(), kPair, 0ms), paradox::Recovered::Finished);
  EXPECT_EQ(folder.Names(), kPair);
}

}  // namespace
