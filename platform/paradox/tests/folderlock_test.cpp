// SPDX-License-Identifier: MIT
// The writers' lock of a bank folder: contended by threads (each with its
// own open file) and by processes, let go by a holder killed for real, what a reader
// tells without taking it, lock files that are not files, and a replacement
// under way that neither a second writer nor a recovery may touch.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "paradox/FolderLock.h"
#include "paradox/Replace.h"
#include "paradox/System.h"
#include "testsupport/ScratchFolder.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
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

// The same test program started again as a process that holds a folder's
// lock: it takes the lock of FOLDERLOCK_TEST_HOLD, makes the file
// FOLDERLOCK_TEST_READY and waits to be killed, before any test runs.
[[maybe_unused]] const bool kHolder = [] {
  const char* folder = std::getenv("FOLDERLOCK_TEST_HOLD");
  const char* ready = std::getenv("FOLDERLOCK_TEST_READY");
  if (folder == nullptr || ready == nullptr) return false;
  FolderLock lock(paradox::FilePath(folder), 0ms);
  std::ofstream(paradox::FilePath(ready)) << "x";
  for (;;) std::this_thread::sleep_for(1h);
}();

// A holder process, killed for real when the object goes.
class Holder {
 public:
  Holder(const fs::path& Folder, const fs::path& Ready) {
#ifdef _WIN32
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    SetEnvironmentVariableW(L"FOLDERLOCK_TEST_HOLD", Folder.c_str());
    SetEnvironmentVariableW(L"FOLDERLOCK_TEST_READY", Ready.c_str());
    std::wstring line = L"\"" + self + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &start, &info)) {
      CloseHandle(info.hThread);
      process_ = info.hProcess;
    }
    SetEnvironmentVariableW(L"FOLDERLOCK_TEST_HOLD", nullptr);
    SetEnvironmentVariableW(L"FOLDERLOCK_TEST_READY", nullptr);
#else
    const std::string folder = Folder.string(), ready = Ready.string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("FOLDERLOCK_TEST_HOLD", folder.c_str(), 1);
      ::setenv("FOLDERLOCK_TEST_READY", ready.c_str(), 1);
      ::execl("/proc/self/exe", "folderlock_test", static_cast<char*>(nullptr));
      ::_exit(127);
    }
#endif
  }
  ~Holder() { Kill(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool Started() const {
#ifdef _WIN32
    return process_ != nullptr;
#else
    return pid_ > 0;
#endif
  }

  // Whether it is still running; its exit status is kept otherwise.
  bool Running() {
#ifdef _WIN32
    if (process_ == nullptr) return false;
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) return true;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    status_ = static_cast<int>(code);
    CloseHandle(process_);
    process_ = nullptr;
    return false;
#else
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
#endif
  }
  int Status() const { return status_; }

  // Kills it (SIGKILL; TerminateProcess on Windows) and waits for its end.
  void Kill() {
#ifdef _WIN32
    if (process_ == nullptr) return;
    TerminateProcess(process_, 9);
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
    process_ = nullptr;
#else
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
#endif
  }

 private:
#ifdef _WIN32
  HANDLE process_ = nullptr;
#else
  pid_t pid_ = -1;
#endif
  int status_ = 0;
};

// Polls Condition for up to a minute.
template <class F>
bool WithinAMinute(F Condition) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(FolderLockTest, AProcessKilledHoldingItLeavesTheLockFree) {
  testsupport::ScratchFolder folder("lock"), signals("lock");
  const fs::path ready = signals.Path() / "pronto";
  Holder holder(folder.Path(), ready);
  ASSERT_TRUE(holder.Started());
  bool died = false;
  ASSERT_TRUE(WithinAMinute([&] {
    died = !holder.Running();
    return died || fs::exists(ready);
  }));
  ASSERT_FALSE(died) << "the holder process ended with status " << holder.Status();
  EXPECT_EQ(paradox::FolderLockState(folder.Path()), LockState::Held);
  EXPECT_THROW(FolderLock(folder.Path(), 50ms), paradox::FolderBusyError);

  holder.Kill();
  // Its lock file stays, and the system lets go of its lock (on Windows
  // "as resources allow", hence the polling).
  EXPECT_EQ(folder.Names(), std::vector<std::string>{kLock});
  EXPECT_TRUE(
      WithinAMinute([&] { return paradox::FolderLockState(folder.Path()) == LockState::Free; }));
  { FolderLock mine(folder.Path(), 0ms); }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{});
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
