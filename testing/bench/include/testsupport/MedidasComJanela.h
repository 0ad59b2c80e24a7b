// SPDX-License-Identifier: MIT
// The main of a Google Benchmark program whose benchmarks build widgets: an
// offscreen QApplication around the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace testsupport {

inline int MedirComJanela(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace testsupport
