// Full scans of question tables of 10 thousand to 1 million rows against a plain read of the file.
#include <benchmark/benchmark.h>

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

void PlainRead(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  for (auto _ : State) {
    std::ifstream In(Path, std::ios::binary);
    std::string Data(fs::file_size(Path), '\0');
    In.read(Data.data(), static_cast<std::streamsize>(Data.size()));
    benchmark::DoNotOptimize(Data.data());
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(fs::file_size(Path)));
}

// Resident memory in bytes, from /proc/self/statm (0 where it is missing).
double ResidentBytes() {
  std::FILE* F = std::fopen("/proc/self/statm", "r");
  if (F == nullptr) return 0;
  long Size = 0, Resident = 0;
  const int Read = std::fscanf(F, "%ld %ld", &Size, &Resident);
  std::fclose(F);
  return Read == 2 ? static_cast<double>(Resident) * 4096 : 0;
}

// Memory a table holds while open, as a multiple of its file size.
void OpenMemory(benchmark::State& State) {
  const std::string& Path = QuestionTable(State.range(0));
  const double FileSize = static_cast<double>(fs::file_size(Path));
  double Ratio = 0;
  for (auto _ : State) {
    const double Before = ResidentBytes();
    const paradox::Table T = paradox::Table::Open(Path);
    Ratio = (ResidentBytes() - Before) / FileSize;
    benchmark::DoNotOptimize(T.RowCount());
  }
  State.counters["rss_per_file_byte"] = Ratio;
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
BENCHMARK(Scan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeTexts)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
