#!/usr/bin/env bash
# Measures the JSON core side by side with jq and node on a ~60 MiB
# document: whole-process wall time (hyperfine) and peak memory (GNU time).
#   scripts/bench/compare-core.sh [FILE] [RUNS]
# Without FILE a document is made by bench/data/make-large in the run's own
# temporary folder (and removed at the end). Builds travlo-bench first, in
# $BUILD_DIR (default build/, Release). What is missing is installed by
# scripts/install-deps.sh when it can be; a peer that is still missing, or
# that cannot run, is named and left out. The figures are printed and kept
# in a fresh folder /tmp/travlo-compare-core.XXXXXX (its name is printed).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${2:-5}"
out="$(mktemp -d /tmp/travlo-compare-core.XXXXXX)"
made=""
trap '[[ -n "$made" ]] && rm -f "$made"' EXIT
exec > >(tee "$out/results.txt") 2>&1

# hyperfine runs the timings, GNU time gives the peak memory; jq and node are
# the peers.
if ! command -v hyperfine >/dev/null || [[ ! -x /usr/bin/time ]] || ! command -v jq >/dev/null ||
  ! command -v node >/dev/null; then
  echo "installing what is missing (scripts/install-deps.sh)"
  bash "$root/scripts/install-deps.sh" || echo "scripts/install-deps.sh failed; going on without what is missing"
fi
command -v hyperfine >/dev/null || { echo "missing hyperfine, which runs the timings (bash scripts/install-deps.sh)"; exit 1; }
peak_memory=1
[[ -x /usr/bin/time ]] || { echo "missing GNU time (/usr/bin/time): no peak memory"; peak_memory=0; }
# A peer takes part when it runs on a small document.
peers=()
if echo '[1]' | jq -c . >/dev/null 2>&1; then peers+=(jq); else echo "peer jq left out: it does not run ($(jq --version 2>&1 | head -1))"; fi
if node -e 'JSON.parse("[1]")' >/dev/null 2>&1; then peers+=(node); else echo "peer node left out: it does not run ($(node --version 2>&1 | head -1))"; fi

file="${1:-}"
if [[ -z "$file" ]]; then
  file="$out/large.json"
  made="$file"
  "$root/bench/data/make-large" "$file" || exit 1
fi
build="${BUILD_DIR:-$root/build}"
{ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
  cmake --build "$build" --target travlo-bench >/dev/null; } || { echo "travlo-bench did not build"; exit 1; }
bench="$build/bench/travlo-bench"
node_json="$root/scripts/bench/node-json.js"
echo "input: $file ($(stat -c %s "$file") bytes); load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) CPUs; $(jq --version 2>/dev/null), node $(node --version 2>/dev/null)"

for op in format minify validate; do
  case "$op" in
    format) jq_cmd="jq . $file" ;;
    minify) jq_cmd="jq -c . $file" ;;
    validate) jq_cmd="jq empty $file" ;;
  esac
  commands=(-n "travlo-bench $op" "$bench $op $file")
  for peer in "${peers[@]}"; do
    case "$peer" in
      jq) commands+=(-n jq "$jq_cmd") ;;
      node) commands+=(-n node "node $node_json $op $file") ;;
    esac
  done
  if hyperfine --warmup 1 --runs "$runs" --style basic --export-markdown "$out/$op.md" "${commands[@]}"; then
    cat "$out/$op.md"
  else
    echo "hyperfine failed for $op"
  fi
  if ((peak_memory)); then
    for ((i = 1; i < ${#commands[@]}; i += 3)); do
      cmd="${commands[i + 1]}"
      /usr/bin/time -f "peak %M KiB: $cmd" $cmd >/dev/null
    done
  fi
done
echo "figures kept in $out"
