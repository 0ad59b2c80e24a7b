// SPDX-License-Identifier: MIT
// Full scans of question tables of 10 thousand to 1 million rows, whole (Table) and row by row
// (RowStream), against a plain read of the file into a buffer allocated once; the bare costs of
// mapping and of reading by block; the pass of a stream alone; the cost of opening alone; the
// memory an open table holds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "paradox/Reader.h"
#include "testsupport/TableImage.h"

namespace fs = std::filesystem;
namespace ti = paradox::testimage;
using paradox::FieldType;

namespace {

const std::vector<ti::ImageField> kQuestionFields = {
    {FieldType::Short, 2, "Controle"},        {FieldType::Alpha, 255, "Pergunta"},
    {FieldType::Alpha, 1, "RespostaCorreta"}, {FieldType::Alpha, 1, "RespostaUser"},
    {FieldType::Short, 2, "NumAlternativas"}, {FieldType::Alpha, 255, "Sugestao"},
    {FieldType::Alpha, 255, "Sugestao1"}};

// The question table of Rows rows, made once per size in the temporary folder.
const std::string& QuestionTable(std::int64_t Rows) {
  static std::map<std::int64_t, std::string> Paths;
  auto& Path = Paths[Rows];
  if (!Path.empty()) return Path;
  Path = (fs::temp_directory_path() / ("reader_bench_" + std::to_string(Rows) + ".db")).string();
  std::vector<std::string> Records;
  Records.reserve(static_cast<std::size_t>(Rows));
  for (std::int64_t I = 0; I < Rows; ++I) {
    const std::string N = std::to_string(I + 1);
    const bool Second = I % 3 == 0;
    Records.push_back(ti::Short(static_cast<std::int16_t>(I % 30000 + 1)) +
                      ti::Alpha("Qual das alternativas descreve a quest\xE3o n\xBA " + N +
                                    " sobre a organiza\xE7\xE3o de arquivos e tabelas?",
                                255) +
                      ti::Alpha(std::string(1, static_cast<char>('A' + I % 4)), 1) + ti::Blank(1) +
                      ti::Short(Second ? 2 : 1) +
                      ti::Alpha("Reveja o cap\xEDtulo " + N +
                                    " e os exerc\xED"
                                    "cios de fixa\xE7\xE3o.",
                                255) +
                      (Second ? ti::Alpha("Leia tamb\xE9m o ap\xEAndice.", 255) : ti::Blank(255)));
  }
  ti::ImageLayout L;
  L.Version = 12;
  L.BlockKiB = 32;
  std::ofstream(Path, std::ios::binary) << ti::BuildTable(kQuestionFields, Records, L);
  return Path;
}

void Scan(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  for (auto _ : State) {
    const paradox::Table T = paradox::Table::Open(Path);
    std::size_t Sum = 0;
    for (std::size_t R = 0; R < T.RowCount(); ++R) {
      Sum += static_cast<std::size_t>(T.GetInteger(R, 0));
      Sum += T.GetText(R, 1).size();
      Sum += T.GetText(R, 2).size();
      Sum += T.GetText(R, 3).size();
      Sum += static_cast<std::size_t>(T.GetInteger(R, 4));
      Sum += T.GetText(R, 5).size();
      Sum += T.GetText(R, 6).size();
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(fs::file_size(Path)));
}

// The same scan in one pass, the rows read block by block through one buffer.
void StreamScan(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  for (auto _ : State) {
    paradox::RowStream S = paradox::RowStream::Open(Path);
    std::size_t Sum = 0;
    while (S.Next()) {
      Sum += static_cast<std::size_t>(S.GetInteger(0));
      Sum += S.Text(1).size();
      Sum += S.Text(2).size();
      Sum += S.Text(3).size();
      Sum += static_cast<std::size_t>(S.GetInteger(4));
      Sum += S.Text(5).size();
      Sum += S.Text(6).size();
    }
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(fs::file_size(Path)));
}

// The pass alone: every block read and checked, no value decoded.
void StreamRows(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  for (auto _ : State) {
    paradox::RowStream S = paradox::RowStream::Open(Path);
    std::size_t Rows = 0;
    while (S.Next()) ++Rows;
    benchmark::DoNotOptimize(Rows);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(fs::file_size(Path)));
}

// The texts alone, from a table opened once: the code page's decoding path.
void DecodeTexts(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  const paradox::Table T = paradox::Table::Open(Path);
  std::size_t Bytes = 0;
  for (auto _ : State) {
    std::size_t Sum = 0;
    for (std::size_t R = 0; R < T.RowCount(); ++R) {
      Sum += T.GetText(R, 1).size();
      Sum += T.GetText(R, 5).size();
      Sum += T.GetText(R, 6).size();
    }
    Bytes = Sum;
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Bytes));
}

// The file's bytes read once into a buffer allocated before the timed loop.
void PlainRead(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  std::string Data(fs::file_size(Path), '\0');
  for (auto _ : State) {
    std::ifstream In(Path, std::ios::binary);
    In.read(Data.data(), static_cast<std::streamsize>(Data.size()));
    benchmark::DoNotOptimize(Data.data());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(fs::file_size(Path)));
}

// The two ways of reading in place, bare: mapping the file and touching one
// byte of every page, and reading it block by block (32 KiB, the table's
// block size) into one buffer allocated before the timed loop.
void MapAndTouch(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  const std::size_t Size = fs::file_size(Path);
  for (auto _ : State) {
    const int Fd = ::open(Path.c_str(), O_RDONLY);
    void* View = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Fd, 0);
    const auto* P = static_cast<const unsigned char*>(View);
    unsigned Sum = 0;
    for (std::size_t At = 0; At < Size; At += 4096) Sum += P[At];
    benchmark::DoNotOptimize(Sum);
    ::munmap(View, Size);
    ::close(Fd);
  }
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Size));
}

void ReadByBlock(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  const std::size_t Size = fs::file_size(Path);
  std::string Block(32 * 1024, '\0');
  for (auto _ : State) {
    const int Fd = ::open(Path.c_str(), O_RDONLY);
    for (std::size_t At = 0; At < Size; At += Block.size())
      benchmark::DoNotOptimize(::pread(Fd, Block.data(), Block.size(), static_cast<off_t>(At)));
    ::close(Fd);
  }
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Size));
}

// Opening alone: the header and the block chain.
void Open(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  for (auto _ : State) {
    const paradox::Table T = paradox::Table::Open(Path);
    benchmark::DoNotOptimize(T.RowCount());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

// Resident memory and the part of it that is file pages shared with the page
// cache, in bytes, from /proc/self/statm (0 where it is missing).
struct Resident {
  double All = 0;
  double Shared = 0;
};

Resident ResidentBytes() {
  std::FILE* F = std::fopen("/proc/self/statm", "r");
  if (F == nullptr) return {};
  long Size = 0, All = 0, Shared = 0;
  const int Read = std::fscanf(F, "%ld %ld %ld", &Size, &All, &Shared);
  std::fclose(F);
  if (Read != 3) return {};
  return {static_cast<double>(All) * 4096, static_cast<double>(Shared) * 4096};
}

// Memory a table holds while open and after a full scan, as a multiple of its
// file size: all resident memory, and the part above the mapped file pages
// that the page cache holds anyway.
void OpenMemory(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  const double FileSize = static_cast<double>(fs::file_size(Path));
  double Open = 0, OpenPrivate = 0, Scanned = 0, ScannedPrivate = 0;
  for (auto _ : State) {
    const Resident Before = ResidentBytes();
    const paradox::Table T = paradox::Table::Open(Path);
    const Resident Opened = ResidentBytes();
    std::size_t Sum = 0;
    for (std::size_t R = 0; R < T.RowCount(); ++R) Sum += T.GetText(R, 1).size();
    benchmark::DoNotOptimize(Sum);
    const Resident After = ResidentBytes();
    Open = (Opened.All - Before.All) / FileSize;
    OpenPrivate = ((Opened.All - Opened.Shared) - (Before.All - Before.Shared)) / FileSize;
    Scanned = (After.All - Before.All) / FileSize;
    ScannedPrivate = ((After.All - After.Shared) - (Before.All - Before.Shared)) / FileSize;
  }
  State.counters["open_rss_per_file_byte"] = Open;
  State.counters["open_private_per_file_byte"] = OpenPrivate;
  State.counters["scanned_rss_per_file_byte"] = Scanned;
  State.counters["scanned_private_per_file_byte"] = ScannedPrivate;
  State.counters["file_MB"] = FileSize / 1e6;
}

}  // namespace

// Memory first and from the smallest table up, so that no table reuses memory freed before.
BENCHMARK(OpenMemory)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(MapAndTouch)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadByBlock)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Open)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Scan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamRows)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamScan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeTexts)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
