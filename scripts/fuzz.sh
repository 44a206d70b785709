#!/usr/bin/env bash
# Builds every libFuzzer target (named *-fuzz) with clang and runs each for a
# short bounded time, starting from its committed seed corpus. New inputs go
# to a scratch copy, so the repository stays as it is. Every input is also
# bounded: 10 s (more for the targets below), 1 GiB of memory for the process
# and 512 MiB for any single allocation, so an input whose output or memory
# grows without bound (far beyond the outputs' own limits) is reported like a
# crash.
# FUZZ_SECONDS sets the time per target (default 15).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${FUZZ_SECONDS:-15}"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRAVLO_FUZZ=ON -DTRAVLO_LEAVES_ONLY=ON >/dev/null
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_.-]*-fuzz\): .*/\1/p' | grep -v '^cmake_' | sort -u)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no fuzz targets"
  exit 0
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Targets whose bounded worst case takes longer than 10 s under the
# sanitizers. The YAML reader turns a mapping used as a key into its JSON
# text, and a key of a key escapes that text again, so 23 nested keys in a
# hundred bytes of input make 128 MiB of key text, the output limit: about
# 1 s in Release, 11 s here, more on a busy machine.
declare -A input_seconds=([tl-convert-yaml-fuzz]=60)

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for target in "${targets[@]}"; do
  binary="$(find "$build" -type f -perm -u+x -name "$target" | head -n1)"
  corpus="$scratch/$target"
  mkdir -p "$corpus"
  seeds="$(cat "$binary.corpus" 2>/dev/null || true)"
  if [[ -n "$seeds" && -d "$seeds" ]]; then cp -r "$seeds"/. "$corpus"/; fi
  echo "fuzz: $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$binary" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 -malloc_limit_mb=512 \
      -timeout="${input_seconds[$target]:-10}" \
      -artifact_prefix="$scratch/" -print_final_stats=1 "$corpus" >"$scratch/$target.log" 2>&1; then
    echo "fuzz: $target FAILED"
    tail -n 60 "$scratch/$target.log"
    mkdir -p "$build/artifacts"
    cp "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-* "$build/artifacts/" 2>/dev/null || true
    status=1
  else
    grep -E '^(stat::number_of_executed_units|Done)' "$scratch/$target.log" || true
  fi
done
exit "$status"
