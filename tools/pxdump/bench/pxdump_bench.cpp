// SPDX-License-Identifier: MIT
// Whole-process timing of pxdump against a pxlib-based dump of the same
// question tables, in one run: pxdump_bench PXDUMP PXLIB_DUMP [ROWS...]
// (100000 and 1000000 rows unless given). Each program prints the whole
// table to /dev/null, five times in turn; the best wall-clock and processor
// times of each are compared.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/TableImage.h"

// Times two dump programs on generated tables and prints their best figures side by side. For each
// row count, main has QuestionTable write a table into the temporary folder, then calls Run for
// the two programs in turn, five rounds each, and removes the table after printing its line. Run
// lowers the two minima of the Timing it is handed, so main starts a fresh pair for each size. A
// program that cannot be started or that fails ends the whole benchmark with status 1.
extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace ti = paradox::testimage;
using paradox::FieldType;

// The question table the reader's benchmark scans, of Rows rows.
std::string QuestionTable(const fs::path& Folder, long Rows) {
  // Each record below must supply its values in this order and at these widths.
  const std::vector<ti::ImageField> Fields = {
      {FieldType::Short, 2, "Controle"},        {FieldType::Alpha, 255, "Pergunta"},
      {FieldType::Alpha, 1, "RespostaCorreta"}, {FieldType::Alpha, 1, "RespostaUser"},
      {FieldType::Short, 2, "NumAlternativas"}, {FieldType::Alpha, 255, "Sugestao"},
      {FieldType::Alpha, 255, "Sugestao1"}};
  std::vector<std::string> Records;
  Records.reserve(static_cast<std::size_t>(Rows));
  for (long I = 0; I < Rows; ++I) {
    const std::string N = std::to_string(I + 1);
    // Rows 1, 4, 7 and so on get the value 2 and a second suggestion; the others get 1 and a
    // blank.
    const bool Second = I % 3 == 0;
    // The remainder keeps Controle within 1 to 30000, which fits 16 bits: row 30001 has Controle 1
    // again, while its texts still say 30001.
    Records.push_back(
        ti::Short(static_cast<std::int16_t>(I % 30000 + 1)) +
        ti::Alpha("Qual das alternativas descreve a quest\xE3o n\xBA " + N +
                      " sobre a organiza\xE7\xE3o de arquivos e tabelas?",
                  255) +
        ti::Alpha(std::string(1, static_cast<char>('A' + I % 4)), 1) + ti::Blank(1) +
        ti::Short(Second ? 2 : 1) + ti::Alpha("Reveja o cap\xEDtulo " + N + ".", 255) +
        (Second ? ti::Alpha("Leia tamb\xE9m o ap\xEAndice.", 255) : ti::Blank(255)));
  }
  ti::ImageLayout L;
  L.Version = 12;
  L.BlockKiB = 32;
  const fs::path Path = Folder / ("pxdump_bench_" + std::to_string(Rows) + ".db");
  // The unnamed stream is closed at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(Path, std::ios::binary) << ti::BuildTable(Fields, Records, L);
  return Path.string();
}

// The huge starting values make the first run replace both. Each minimum is kept on its own, so
// the two may come from different rounds.
struct Timing {
  double Wall = 1e30;  // seconds
  double Cpu = 1e30;   // user + system seconds
};

// Runs Program Table with its output to /dev/null; keeps the best times.
void Run(const std::string& Program, const std::string& Table, Timing& Best) {
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> Args = {const_cast<char*>(Program.c_str()), const_cast<char*>(Table.c_str()),
                             nullptr};
  const auto Start = std::chrono::steady_clock::now();
  pid_t Child = 0;
  // No PATH search is done, so Program must be a path. The clock is already running, which puts
  // process start-up inside the wall time.
  if (posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Args.data(), environ) != 0) {
    std::perror(Program.c_str());
    std::exit(1);
  }
  int Status = 0;
  rusage Usage{};
  // wait4 gives the usage of this one child, not a total over the earlier ones.
  wait4(Child, &Status, 0, &Usage);
  const double Wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  posix_spawn_file_actions_destroy(&Actions);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    std::fprintf(stderr, "%s %s failed\n", Program.c_str(), Table.c_str());
    std::exit(1);
  }
  // Seconds and microseconds are summed apart: 1.7 s user and 0.6 s system give 1 + 1300000 / 1e6
  // = 2.3.
  const double Cpu = static_cast<double>(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
                     static_cast<double>(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
  Best.Wall = std::min(Best.Wall, Wall);
  Best.Cpu = std::min(Best.Cpu, Cpu);
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc < 3) {
    std::fprintf(stderr, "usage: pxdump_bench PXDUMP PXLIB_DUMP [ROWS...]\n");
    return 2;
  }
  std::vector<long> Sizes;
  for (int I = 3; I < Argc; ++I) Sizes.push_back(std::atol(Argv[I]));
  if (Sizes.empty()) Sizes = {100000, 1000000};
  const fs::path Folder = fs::temp_directory_path();
  std::printf("%10s %12s %12s %12s %12s %8s %8s\n", "rows", "pxdump s", "pxlib s", "pxdump cpu",
              "pxlib cpu", "wall", "cpu");
  for (long Rows : Sizes) {
    const std::string Table = QuestionTable(Folder, Rows);
    Timing Ours, Theirs;
    for (int Round = 0; Round < 5; ++Round) {
      Run(Argv[1], Table, Ours);
      Run(Argv[2], Table, Theirs);
    }
    // The last two columns are ratios, first program over second: 0.5 s against 2.0 s prints 0.25.
    std::printf("%10ld %12.3f %12.3f %12.3f %12.3f %8.2f %8.2f\n", Rows, Ours.Wall, Theirs.Wall,
                Ours.Cpu, Theirs.Cpu, Ours.Wall / Theirs.Wall, Ours.Cpu / Theirs.Cpu);
    fs::remove(Table);
  }
  return 0;
}
