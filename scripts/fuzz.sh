#!/usr/bin/env bash
# Builds one libFuzzer target of tests/fuzz with clang and runs it.
#   bash scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is a file name of tests/fuzz without .cpp (fuzz_tablefile, fuzz_numbers, ...).
# The run starts from the seeds of tests/fuzz/seeds/TARGET and keeps what it finds in
# build-fuzz/corpus/TARGET; an input that fails is written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [ ! -f "tests/fuzz/$target.cpp" ]; then
  echo "no fuzz target tests/fuzz/$target.cpp" >&2
  exit 2
fi

bash scripts/setup.sh
# clang and its libFuzzer runtime, only for fuzzing.
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends clang libclang-rt-dev
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUELTA_FUZZ=ON -DQUELTA_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target "$target" -j"$(nproc)"

corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings
mkdir -p "$corpus" "$findings"
seeds=()
if [ -d "tests/fuzz/seeds/$target" ]; then seeds=("tests/fuzz/seeds/$target"); fi
# Leaks are not faults of a reader: Qt keeps caches for the life of the process.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  "build-fuzz/bin/$target" -timeout=2 -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$findings/$target-" "$@" "$corpus" "${seeds[@]}"
