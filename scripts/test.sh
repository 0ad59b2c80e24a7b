#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test, in the build trees of
# CMakePresets.json: a plain build with warnings as errors (build/release), a
# build with AddressSanitizer and UndefinedBehaviorSanitizer (build/sanitize),
# and a short libFuzzer run in a clang build (build/fuzz). Fails when any
# build or test fails; the last line sums up every tree's tests.
# PARADOX_SAMPLES_DIR, when set, points the table reader's tests at real files.
# FUZZ_SECONDS sets the length of each fuzzing run (60 by default).
# JOBS sets the number of parallel build and test jobs (every processor by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

status=0
passed=0
failed=0
run_ctest() {
  local preset=$1 log
  shift
  log=$(mktemp)
  echo "== tests in build/$preset"
  # The window and end-to-end tests start servers and processes on a machine
  # that may be fully loaded; a test that fails gets one more try, as on the
  # Windows leg. A real fault fails both tries.
  (cd "$project_root" && ctest --preset "$preset" --parallel "$(jobs)" --repeat until-pass:2 "$@") \
    | tee "$log" \
    || status=1
  # "100% tests passed, 0 tests failed out of 588"
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  if [ -z "$line" ]; then
    status=1
  else
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$log"
}

for preset in release sanitize fuzz; do
  configure_and_build "$preset"
  run_ctest "$preset"
done

echo "summary: $passed passed, $failed failed"
exit $status
