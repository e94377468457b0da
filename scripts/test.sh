#!/usr/bin/env bash
# Sets up the machine, configures, builds and runs every test; then builds the suite
# once more under AddressSanitizer and UndefinedBehaviorSanitizer and runs it again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# Any sanitizer report aborts its test, so the pass fails. The benchmarks are not needed.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELTA_SANITIZE=ON \
  -DQUELTA_BENCHMARKS=OFF
cmake --build build-sanitize -j"$(nproc)"
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
