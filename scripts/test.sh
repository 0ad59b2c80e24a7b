#!/usr/bin/env bash
# Builds everything and runs every test: a plain build with warnings as
# errors, a build with AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short libFuzzer run. Fails when any build or test fails.
# PARADOX_SAMPLES_DIR, when set, points the table reader's tests at real files.
# FUZZ_SECONDS sets the length of each fuzzing run (60 by default).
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
  local dir=$1 log
  shift
  log=$(mktemp)
  echo "== tests in ${dir#$project_root/}"
  ctest --test-dir "$dir" --output-on-failure --parallel "$(jobs)" "$@" | tee "$log" \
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

plain="$project_root/build/release"
configure_and_build "$plain" -DQUESTIONARIO_WARNINGS_AS_ERRORS=ON
run_ctest "$plain"

sanitized="$project_root/build/sanitize"
configure_and_build "$sanitized" -DQUESTIONARIO_WARNINGS_AS_ERRORS=ON -DQUESTIONARIO_SANITIZE=ON
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  run_ctest "$sanitized"

fuzz="$project_root/build/fuzz"
configure_and_build "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DQUESTIONARIO_FUZZ=ON
run_ctest "$fuzz" -L fuzz

echo "summary: $passed passed, $failed failed"
exit $status
