#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a scratch copy of its committed seed corpus.
set -euo pipefail
build_dir=${1:?build folder}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
status=0
# Inputs may grow past libFuzzer's default where size and depth matter: node answers and HTTP
# replies go to 64 KiB (deep nesting and long texts; the reply target stretches a body past the
# 4 MiB cap itself, so inputs need not be that large).
max_len_of() {
  case $1 in
    http_reply | node_answers | history_answers | governance_answers) echo 65536 ;;
    *) echo "" ;;
  esac
}
# One figure of libFuzzer's final statistics in the current log.
stat() { grep -m1 "stat::$1" "$log" | awk '{print $2}'; }
for fuzzer in "$build_dir"/tests/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=${fuzzer##*/fuzz_}
  work=$(mktemp -d)
  [ -d "$root/tests/fuzz/corpus/$name" ] && cp -r "$root/tests/fuzz/corpus/$name/." "$work/"
  log=$(mktemp)
  max_len=$(max_len_of "$name")
  if "$fuzzer" ${max_len:+-max_len=$max_len} -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build_dir/fuzz-artifacts-$name-" "$work" >"$log" 2>&1; then
    printf '%-20s ok  %10s runs  %6s exec/s  %4s new units  %5s MB peak\n' "$name" \
      "$(stat number_of_executed_units)" "$(stat average_exec_per_sec)" \
      "$(stat new_units_added)" "$(stat peak_rss_mb)"
  else
    printf '%-20s FAILED\n' "$name"; tail -n 40 "$log"; status=1
  fi
  rm -rf "$work" "$log"
done
exit $status
