// SPDX-License-Identifier: MIT
// File and folder names given as UTF-8 text: folders with accents that do not
// exist yet are made under exactly those names, and a table written there is
// read back from there. On Windows this is where a name read in the ANSI code
// page would show, as "ConceiÃ§Ã£o" beside the expected "Conceição".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "paradox/Reader.h"
#include "paradox/System.h"
#include "paradox/Writer.h"
#include "testsupport/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct NamedFolder {
  const char* Name;
  std::vector<std::string> Parts;  // the folders below the scratch folder, outermost first
};

void PrintTo(const NamedFolder& F, std::ostream* Os) { *Os << F.Name; }

class FilePathTest : public testing::TestWithParam<NamedFolder> {
 protected:
  // The names of the entries of Folder, as UTF-8.
  static std::vector<std::string> Entries(const fs::path& Folder) {
    std::vector<std::string> Names;
    for (const fs::directory_entry& E : fs::directory_iterator(Folder))
      Names.push_back(paradox::Utf8Of(E.path().filename()));
    return Names;
  }

  testsupport::ScratchFolder dir_{"system_test"};
};

TEST_P(FilePathTest, NewFoldersGetTheirNamesAndHoldATable) {
  std::string Utf8 = paradox::Utf8Of(dir_.Path());
  for (const std::string& Part : GetParam().Parts) Utf8 += "/" + Part;
  EXPECT_EQ(paradox::Utf8Of(paradox::FilePath(Utf8)), Utf8);

  const fs::path Folder = paradox::FilePath(Utf8);
  ASSERT_FALSE(fs::exists(Folder));
  ASSERT_TRUE(fs::create_directories(Folder));

  // Each level of the new folders is listed by its parent under its own name.
  fs::path Parent = dir_.Path();
  for (const std::string& Part : GetParam().Parts) {
    EXPECT_EQ(Entries(Parent), std::vector<std::string>{Part});
    Parent /= paradox::FilePath(Part);
  }

  const std::string Table = Utf8 + "/Pergunta çã.db";
  paradox::WriteTable(Table, {{"Texto", paradox::FieldType::Alpha, 20}},
                      {{paradox::Value::Text("Conceição")}});
  EXPECT_EQ(Entries(Folder), std::vector<std::string>{"Pergunta çã.db"});
  const paradox::Table T = paradox::Table::Open(Table);
  ASSERT_EQ(T.RowCount(), 1u);
  EXPECT_EQ(T.GetText(0, 0), "Conceição");
}

INSTANTIATE_TEST_SUITE_P(
    Names, FilePathTest,
    testing::Values(NamedFolder{"Cedilla", {"Conceição"}},
                    NamedFolder{"NestedWithSpaces", {"Questionários", "Turma 1ª série", "Ação"}},
                    NamedFolder{"OutsideLatin1", {"Ωmega €uro — “aspas”"}},
                    NamedFolder{"CapitalAccents", {"ÁÉÍÓÚ ÂÊÔ ÃÕ Ç"}}),
    [](const testing::TestParamInfo<NamedFolder>& I) { return std::string(I.param.Name); });

// A console writer sends the prefix and keeps the rest for the next write:
// whole characters go out, and a letter split between two writes is never
// sent in halves.
struct Split {
  const char* Name;
  std::string Bytes;
  std::size_t Whole;
};

void PrintTo(const Split& S, std::ostream* Os) { *Os << S.Name; }

class CompleteUtf8PrefixTest : public testing::TestWithParam<Split> {};

TEST_P(CompleteUtf8PrefixTest, KeepsOnlyAnIncompleteLastCharacter) {
  EXPECT_EQ(paradox::CompleteUtf8Prefix(GetParam().Bytes), GetParam().Whole);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CompleteUtf8PrefixTest,
    testing::Values(Split{"Empty", "", 0}, Split{"Ascii", "opcoes\n", 7},
                    Split{"WholeTwoByte", "questões", 9},
                    Split{"TwoByteFirstHalf", "quest\xC3", 5},
                    Split{"WholeThreeByte", "50\xE2\x82\xAC", 5},
                    Split{"ThreeByteOneMissing", "50\xE2\x82", 2},
                    Split{"ThreeByteTwoMissing", "50\xE2", 2},
                    Split{"WholeFourByte", "\xF0\x9F\x98\x80", 4},
                    Split{"FourByteOneMissing", "a\xF0\x9F\x98", 1},
                    Split{"LoneContinuationIsPassedOn", "a\x80", 2},
                    Split{"LeadByteAfterWholeText", "Ação\xC3", 6}),
    [](const testing::TestParamInfo<Split>& I) { return std::string(I.param.Name); });

}  // namespace
