// SPDX-License-Identifier: MIT
// The test helpers themselves: the assertion fails on every wrong outcome, and
// scratch folders are fresh, distinct and removed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testsupport/ScratchFolder.h"
#include "testsupport/Throws.h"

namespace {

namespace fs = std::filesystem;

// Tests the helpers by provoking both good and bad outcomes. Small throwing functions feed the
// message assertions, and gtest's own failure-catching macros turn an expected failure into a pass
// and check its text. The two error types form a hierarchy, so that matching by base and matching
// exactly can be told apart. The folder tests look at the file system while a folder object lives
// and again after its scope ends.
struct BaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct DerivedError : BaseError {
  using BaseError::BaseError;
};

// Throws the derived type, so a test can expect DerivedError, BaseError or std::exception from the
// same call.
void Throw(const std::string& What) { throw DerivedError(What); }
// std::logic_error is no relative of BaseError, so an equal message alone must not satisfy the
// assertion.
void ThrowLogic(const std::string& What) { throw std::logic_error(What); }
void ThrowInt() { throw 7; }
void DoNothing() {}

TEST(ThrowMessage, PassesOnTheTypeOrADerivedOneWithTheExactMessage) {
  EXPECT_THROW_MESSAGE(Throw("t.db: record size is 0"), DerivedError, "t.db: record size is 0");
  EXPECT_THROW_MESSAGE(Throw("t.db: record size is 0"), BaseError, "t.db: record size is 0");
  ASSERT_THROW_MESSAGE(Throw("Olá, ação"), std::exception, "Olá, ação");
}

TEST(ThrowMessage, FailsOnAnotherMessageNamingBoth) {
  // Passes only if the statement yields exactly one non-fatal failure whose text contains the
  // given string. The messages differ just by a blank at the end, which shows that nothing is
  // trimmed.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW_MESSAGE(Throw("t.db: record size is 0 "), DerivedError,
                           "t.db: record size is 0"),
      "Throw(\"t.db: record size is 0 \") throws (anonymous namespace)::DerivedError with the "
      "message\n  \"t.db: record size is 0 \"\nexpected the message\n  \"t.db: record size is 0\"");
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MESSAGE(Throw("t.db"), BaseError, "T.db"), "\"T.db\"");
  // The thrown text is the beginning of the expected one, so a prefix doesn't count as a match.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MESSAGE(Throw("t.db: x"), BaseError, "t.db: x (offset 3)"),
                          "expected the message");
}

TEST(ThrowMessage, FailsOnAnotherTypeOrNothingThrown) {
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW_MESSAGE(ThrowLogic("t.db"), BaseError, "t.db"),
      "ThrowLogic(\"t.db\") throws std::logic_error with the message\n  \"t.db\"\n"
      "expected (anonymous namespace)::BaseError with the message\n  \"t.db\"");
  // Even std::exception as the expected type doesn't cover a thrown int.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MESSAGE(ThrowInt(), std::exception, "7"),
                          "throws an exception that is not a std::exception");
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MESSAGE(DoNothing(), BaseError, "t.db"),
                          "DoNothing() throws nothing\nexpected (anonymous namespace)::BaseError");
}

TEST(ThrowMessage, AssertStopsTheTest) {
  // gtest runs this statement inside a static function, so it can't use local variables of the
  // test.
  EXPECT_FATAL_FAILURE(ASSERT_THROW_MESSAGE(DoNothing(), BaseError, "t.db"), "throws nothing");
}

TEST(ThrowMessage, WorksByAddressFromATableOfCases) {
  using Check = ::testing::AssertionResult (*)(const std::function<void()>&, std::string_view,
                                               std::string_view);
  // A function pointer carries no default arguments, so each call below passes the statement text
  // itself.
  const Check Derived = &testsupport::ThrowsWithMessage<DerivedError>;
  EXPECT_TRUE(Derived([] { Throw("m"); }, "m", "Throw"));
  // The reverse of the derived case: a BaseError is not a DerivedError.
  EXPECT_FALSE(Derived([] { throw BaseError("m"); }, "m", "Throw"));
  EXPECT_FALSE(Derived([] {}, "m", "Throw"));
}

TEST(ThrowMessage, ExactlyRefusesADerivedType) {
  EXPECT_TRUE(testsupport::ThrowsExactlyWithMessage<DerivedError>([] { Throw("m"); }, "m"));
  // Kept in a variable so that the whole message can be compared; the failure-catching macros look
  // only for a part of it.
  const ::testing::AssertionResult Derived =
      testsupport::ThrowsExactlyWithMessage<BaseError>([] { Throw("m"); }, "m", "Throw");
  EXPECT_FALSE(Derived);
  EXPECT_STREQ(Derived.message(),
               "Throw throws (anonymous namespace)::DerivedError with the message\n  \"m\"\n"
               "expected (anonymous namespace)::BaseError with the message\n  \"m\"");
  // The type is exact here, so the refusal comes from the message alone.
  EXPECT_FALSE(testsupport::ThrowsExactlyWithMessage<DerivedError>([] { Throw("n"); }, "m"));
  EXPECT_FALSE(testsupport::ThrowsExactlyWithMessage<DerivedError>([] {}, "m"));
}

TEST(ScratchFolder, IsFreshDistinctAndRemovedWithEverythingInIt) {
  fs::path First;
  {
    // Both folders live at once under the same prefix, so only the number at the end of the name
    // tells them apart.
    const testsupport::ScratchFolder A("support_test");
    const testsupport::ScratchFolder B("support_test");
    // A copy, because A is gone when the path is checked after the block.
    First = A.Path();
    EXPECT_NE(A.Path(), B.Path());
    EXPECT_TRUE(fs::is_directory(A.Path()));
    EXPECT_TRUE(fs::is_empty(A.Path()));
    // The temporary folder's name ends in a separator on Windows, not elsewhere.
    EXPECT_EQ(A.Path().parent_path(), (fs::temp_directory_path() / "").parent_path());
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(A.Path().filename().string().rfind("support_test-", 0), 0u) << A.Path();
    // Write creates no folders, so the nested ones must exist first.
    fs::create_directories(A.Path() / "sub" / "deeper");
    // The explicit length 3 keeps the zero byte and the "b" after it; built from the bare literal,
    // the string would end after "a".
    EXPECT_EQ(A.Write("sub/deeper/t.db", std::string("a\0b", 3)), A.PathOf("sub/deeper/t.db"));
    EXPECT_EQ(A.Read("sub/deeper/t.db"), std::string("a\0b", 3));
    A.Write("b.mb", "x");
    // Only direct entries are listed: "sub" appears, the t.db below it doesn't.
    EXPECT_EQ(A.Names(), (std::vector<std::string>{"b.mb", "sub"}));
  }
  EXPECT_FALSE(fs::exists(First));
}

TEST(ScratchFolder, ThreadsGetFoldersOfTheirOwn) {
  std::vector<fs::path> Paths(8);
  std::vector<std::thread> Threads;
  // Holds all eight folders until the test ends, so none is removed while others are being
  // created. Both vectors have their full size before the threads start and each thread writes
  // only its own element, so no lock is needed.
  std::vector<std::unique_ptr<testsupport::ScratchFolder>> Folders(Paths.size());
  for (std::size_t I = 0; I < Paths.size(); ++I) {
    Threads.emplace_back([&, I] {
      Folders[I] = std::make_unique<testsupport::ScratchFolder>("support_test");
      Paths[I] = Folders[I]->Path();
    });
  }
  for (std::thread& T : Threads) T.join();
  // Sorting brings equal paths together, which is what adjacent_find needs to see a duplicate.
  std::sort(Paths.begin(), Paths.end());
  EXPECT_EQ(std::adjacent_find(Paths.begin(), Paths.end()), Paths.end());
}

TEST(ScratchFolder, ReadingAMissingFileNamesIt) {
  const testsupport::ScratchFolder Folder("support_test");
  EXPECT_THROW_MESSAGE(Folder.Read("nada.db"), std::runtime_error,
                       Folder.PathOf("nada.db") + ": cannot be opened");
}

TEST(ScratchCurrentFolder, IsTheCurrentDirectoryUntilItGoes) {
  const fs::path Before = fs::current_path();
  fs::path Inside;
  {
    const testsupport::ScratchCurrentFolder Folder("support_test");
    Inside = Folder.Path();
    // Compares the directories themselves and not their spelling, since the temporary path may
    // lead through a symbolic link that current_path() shows resolved.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), Inside)) << fs::current_path();
    // The unnamed stream is destroyed at the end of the statement, so the file is closed before
    // the folder is listed.
    std::ofstream("Kestrova1.db") << "x";
    EXPECT_EQ(Folder.Names(), std::vector<std::string>{"Kestrova1.db"});
  }
  EXPECT_EQ(fs::current_path(), Before);
  EXPECT_FALSE(fs::exists(Inside));
}

}  // namespace
