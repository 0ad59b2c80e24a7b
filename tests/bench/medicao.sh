# SPDX-License-Identifier: MIT
# What the whole-program start-up scripts share (sourced, not run): one timed
# run of a program, and the table of medians against a baseline.

# medir [-C FOLDER] PROGRAM [ARG...] -> "milliseconds kilobytes", the program
# run in FOLDER (the current one by default).
medir() {
  local folder=. start end rss
  if [[ $1 == -C ]]; then folder=$2; shift 2; fi
  start=$(date +%s%N)
  rss=$(cd "$folder" && /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $rss"
}

mediana() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# relatorio WIDTH BASELINE NAME...: the median time and peak memory of each
# name in the associative arrays times and rss (space-separated runs), with
# the ratio and the extra memory against BASELINE.
relatorio() {
  local width=$1 base=$2 name t m base_t base_m
  shift 2
  base_t=$(mediana <<<"${times[$base]}")
  base_m=$(mediana <<<"${rss[$base]}")
  printf "%-${width}s %10s %12s %8s %10s\n" program "median ms" "peak RSS KB" ratio "extra MB"
  for name in "$@"; do
    t=$(mediana <<<"${times[$name]}")
    m=$(mediana <<<"${rss[$name]}")
    printf "%-${width}s %10s %12s %8.2f %10.1f\n" "$name" "$t" "$m" \
      "$(awk -v a="$t" -v b="$base_t" 'BEGIN {print a / b}')" \
      "$(awk -v a="$m" -v b="$base_m" 'BEGIN {print (a - b) / 1024}')"
  done
}
