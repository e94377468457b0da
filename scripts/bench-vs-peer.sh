#!/usr/bin/env bash
# The year run of one installation against pvlib's chain for one site and one year
# (SPA + Ineichen + plane of array), interleaved on the same machine, three rounds each:
# prints both medians, their ratio and the 1-minute load of each round.
#
#   bash scripts/bench-vs-peer.sh [PEERS_DIR]
#
# PEERS_DIR (or the environment variable QUELTA_PEERS) is the folder holding
# peer_year_bench.py and pvlib-python/; by default ../shared/peers beside the repository.
# The benchmark program is taken from build/ (QUELTA_BUILD_DIR to change it), which must
# be a Release build. Installs the Debian packages pvlib needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

peers=${1:-${QUELTA_PEERS:-../shared/peers}}
build=${QUELTA_BUILD_DIR:-build}
rounds=3
python=/usr/bin/python3

if [ ! -f "$peers/peer_year_bench.py" ] || [ ! -d "$peers/pvlib-python" ]; then
  echo "No peers at $peers (peer_year_bench.py and pvlib-python/ expected):" \
    "give their folder as the first argument or in QUELTA_PEERS." >&2
  exit 1
fi
bench="$build/bin/bench_solar"
if [ ! -x "$bench" ]; then
  echo "No $bench: build it first (cmake --build $build --target bench_solar)." >&2
  exit 1
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$build_type" != Release ]; then
  echo "$build is a '$build_type' build; the figures mean something only for Release." >&2
  exit 1
fi

# pvlib's dependencies, from Debian only.
packages=(python3-numpy python3-pandas python3-scipy python3-h5py python3-requests)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

load() { cut -d' ' -f1 /proc/loadavg; }

# pvlib's figure: the "total" line, the best of its five runs, in ms.
peer_round() {
  "$python" "$peers/peer_year_bench.py" --pvlib-src "$peers/pvlib-python" --no-numba |
    awk '/^total/ { printf "%.2f\n", $6 * 1000 }'
}

# Ours measured the same way: the best of five repetitions of the year run, in wall time
# like pvlib's and in CPU time, with the reference of the same run (CPU time); prints
# "year_wall_ms year_cpu_ms reference_ms".
our_round() {
  "$bench" --benchmark_filter='^BM_(YearOneInstallation|SinCosReference)$' \
    --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null |
    "$python" -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
def best(name, key):
    return min(b[key] for b in runs if b["run_name"] == name)
print("%.2f %.2f %.2f" % (best("BM_YearOneInstallation", "real_time"),
                          best("BM_YearOneInstallation", "cpu_time"),
                          best("BM_SinCosReference", "cpu_time")))'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

peer_times=() our_times=() our_cpu_times=() references=()
for round in $(seq "$rounds"); do
  before=$(load)
  peer=$(peer_round)
  read -r ours ours_cpu reference < <(our_round)
  echo "round $round: pvlib $peer ms, ours $ours ms (CPU $ours_cpu ms, reference $reference ms);" \
    "1-minute load $before before, $(load) after"
  peer_times+=("$peer") our_times+=("$ours") our_cpu_times+=("$ours_cpu") references+=("$reference")
done

peer_median=$(printf '%s\n' "${peer_times[@]}" | median)
our_median=$(printf '%s\n' "${our_times[@]}" | median)
our_cpu_median=$(printf '%s\n' "${our_cpu_times[@]}" | median)
reference_median=$(printf '%s\n' "${references[@]}" | median)
awk -v p="$peer_median" -v o="$our_median" -v c="$our_cpu_median" -v r="$reference_median" -v l="$(load)" 'BEGIN {
  printf "pvlib chain, one year (52,560 steps):     median %.1f ms\n", p
  printf "our year run, one installation:           median %.1f ms (CPU %.1f ms = %.2f references)\n", o, c, c / r
  printf "reference (10^6 sin + cos pairs, CPU):    median %.1f ms\n", r
  printf "ratio ours / pvlib:                       %.3f\n", o / p
  printf "1-minute load at the end:                 %s\n", l
}'
