#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", build/fuzz) and runs each one for a
# time budget, several at once. A target starts from the seeds it writes itself and
# keeps what it learns in build/fuzz/corpus/<target>; inputs that crash, leak or
# hang land in build/fuzz/findings/<target>/ and make the script fail.
#
# Usage: scripts/fuzz.sh [-t seconds-per-target] [-j parallel-targets] [target ...]
#   defaults: 60 seconds, min(8, cores) at once, every target.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
while getopts "t:j:" option; do
  case $option in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-t seconds-per-target] [-j parallel-targets] [target ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

build=build/fuzz
declare -A binaries=()
order=()
while read -r name path; do
  binaries[$name]=$path
  order+=("$name")
done <"$build/fuzz-targets.txt"
selected=("$@")
((${#selected[@]})) || selected=("${order[@]}")
for name in "${selected[@]}"; do
  [[ -n ${binaries[$name]:-} ]] || { echo "no fuzz target named $name (known: ${order[*]})" >&2; exit 2; }
done

# One target: seeds on the first run, then the timed run. Its log says how it went.
run_target() {
  local name=$1 binary=${binaries[$1]}
  local corpus=$build/corpus/$name findings=$build/findings/$name log=$build/logs/$name.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  if [[ -z $(ls -A "$corpus") ]]; then
    "$binary" -write_seeds="$corpus" >/dev/null
  fi
  # -timeout: one input running this long is a hang. -rss_limit_mb keeps eight
  # targets at once within the memory of a small machine.
  "$binary" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1
}

status=0
pids=()
names=()
for name in "${selected[@]}"; do
  while (( $(jobs -rp | wc -l) >= jobs )); do
    wait -n || true
  done
  run_target "$name" &
  pids+=($!)
  names+=("$name")
done
for index in "${!pids[@]}"; do
  name=${names[$index]}
  if wait "${pids[$index]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$name.log" | tail -1)
    printf '%-24s ok      %12s executions\n' "$name" "${runs:-?}"
  else
    printf '%-24s FAILED  see %s and %s\n' "$name" "$build/logs/$name.log" "$build/findings/$name/"
    status=1
  fi
done
exit $status
