// SPDX-License-Identifier: MIT
// Writes the fuzz seed corpus: generated tables of each version, block size and shape.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "reader_fuzz_input.h"
#include "testsupport/TableImage.h"

namespace ti = paradox::testimage;

// Fills the directory given as the only argument with 19 files, seed1 to seed19: two for each of
// six layouts, a small table with rows and one without, then one for each of five code pages. Each
// passes through Join, so the fuzz target's Split recovers the same parts.
int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: reader_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path Dir = Argv[1];
  std::filesystem::create_directories(Dir);
  int Count = 0;
  auto Write = [&](const std::string& Db, const std::string& Mb) {
    std::ofstream(Dir / ("seed" + std::to_string(++Count)), std::ios::binary)
        << paradox::fuzzinput::Join(Db, Mb);
  };
  struct Shape {
    int Version, FileType, BlockKiB;
  };
  for (const Shape S : {Shape{3, 0, 1}, Shape{4, 2, 2}, Shape{9, 0, 4}, Shape{11, 2, 2},
                        Shape{12, 0, 16}, Shape{12, 2, 32}}) {
    ti::ImageLayout L;
    L.Version = S.Version;
    L.FileType = S.FileType;
    L.BlockKiB = S.BlockKiB;
    const ti::TableFiles T = ti::AllTypes(L);
    Write(T.Db, T.Mb);
    L.RecordsPerBlock = 1;
    L.FreeBlocks = 1;
    // With an empty second part Split yields nullopt, so this table is opened with no .MB at all.
    Write(ti::AllTypes(L).Db, "");
  }
  const std::vector<ti::ImageField> Question = {{paradox::FieldType::Short, 2, "Controle"},
                                                {paradox::FieldType::Alpha, 30, "Pergunta"}};
  std::vector<std::string> Rows;
  // A record takes 2 + 30 = 32 bytes, so 40 rows need 1280 bytes and cannot fit in one 1 KiB
  // block.
  for (int I = 1; I <= 40; ++I)
    Rows.push_back(ti::Short(static_cast<std::int16_t>(I)) +
                   ti::Alpha("Pergunta " + std::to_string(I), 30));
  ti::ImageLayout Small;
  Small.BlockKiB = 1;
  Write(ti::BuildTable(Question, Rows, Small), "");
  Write(ti::BuildTable(Question, {}, Small), "");
  // Texts through the system's converter, and through the one single-byte code
  // page whose bytes below 0x80 are not all ASCII.
  for (int CodePage : {932, 936, 949, 950, 864}) {
    ti::ImageLayout Coded = Small;
    Coded.CodePage = CodePage;
    // The text ends on 0x81, a lead byte in all four double-byte pages, with no trail byte after
    // it.
    Write(ti::BuildTable(
              Question, {ti::Short(1) + ti::Alpha("\x93\xFA\xD6\xD0\xCE\xC4 50% \x81", 30)}, Coded),
          "");
  }
  return 0;
}
