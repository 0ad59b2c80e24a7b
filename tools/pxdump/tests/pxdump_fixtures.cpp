// SPDX-License-Identifier: MIT
// Writes the tables the pxdump tests read: a table of every type, an old one, double-byte ones,
// a truncated one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "testsupport/TableImage.h"

namespace ti = paradox::testimage;

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: pxdump_fixtures DIR\n");
    return 2;
  }
  const std::filesystem::path Dir = Argv[1];
  std::filesystem::create_directories(Dir);
  auto Write = [&](const char* Name, const std::string& Bytes) {
    std::ofstream(Dir / Name, std::ios::binary) << Bytes;
  };
  const ti::TableFiles All = ti::AllTypes();
  Write("tipos.db", All.Db);
  Write("tipos.mb", All.Mb);
  Write("semblob.db", All.Db);
  ti::ImageLayout Old;
  Old.Version = 3;
  Old.BlockKiB = 1;
  const std::string Db = ti::BuildTable(
      {{paradox::FieldType::Short, 2, "Controle"}, {paradox::FieldType::Alpha, 10, "Texto"}},
      {ti::Short(7) + ti::Alpha("Ol\xE1\tok", 10)}, Old);
  Write("antiga.DB", Db);
  // Chinese names and texts in code page 936, and a Japanese text in 932.
  ti::ImageLayout Chinese;
  Chinese.Version = 11;
  Chinese.CodePage = 936;
  Write("chines.db",
        ti::BuildTable({{paradox::FieldType::Alpha, 20, "\xC3\xFB\xB3\xC6"}},
                       {ti::Alpha("\xD6\xD0\xCE\xC4\xCE\xCA\xCC\xE2 ok", 20),
                        ti::Alpha("\xA2\xA0?", 20)},
                       Chinese));
  ti::ImageLayout Japanese = Chinese;
  Japanese.CodePage = 932;
  Write("japones.db", ti::BuildTable({{paradox::FieldType::Alpha, 20, "Texto"}},
                                     {ti::Alpha("\x93\xFA\x96\x7B\x8C\xEA", 20)}, Japanese));
  // Cut inside the first block's only record.
  Write("cortada.db", Db.substr(0, Db.size() - 1024 + 6 + 4));
  // 9000 blocks, 295 MB of records, for a run with less memory than that.
  ti::WriteSparseChainTable(Dir / "grande.db", 9000);
#ifndef _WIN32
  // A FIFO named like a table, which no one writes to.
  std::filesystem::remove(Dir / "canal.db");
  if (::mkfifo((Dir / "canal.db").c_str(), 0600) != 0) std::perror("mkfifo canal.db");
#endif
  return 0;
}
