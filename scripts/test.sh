#!/usr/bin/env bash
# Builds everything and runs every test: the optimised build with all tests,
# then everything but the window (the leaf packages, the model, and the
# widgets, pages and shell drawn headless) under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets for a short bounded time.
# Both builds treat warnings as errors (TRAVLO_WERROR), and the sources must
# be formatted as .clang-format says.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
bash scripts/check-format.sh

jobs="$(nproc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAVLO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRAVLO_SANITIZE=ON -DTRAVLO_LEAVES_ONLY=ON \
  -DTRAVLO_HEADLESS_UI=ON -DTRAVLO_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE no-sanitize

if [[ -x scripts/fuzz.sh ]]; then
  bash scripts/fuzz.sh
fi
