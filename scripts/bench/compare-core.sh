#!/usr/bin/env bash
# Measures the JSON core side by side with jq 1.6 and node on a ~60 MiB
# document: whole-process wall time (hyperfine) and peak memory (GNU time).
#   scripts/bench/compare-core.sh [FILE] [RUNS]
# Without FILE a document is made in /tmp by bench/data/make-large.
# Builds travlo-bench first, in $BUILD_DIR (default build/, Release).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
file="${1:-/tmp/travlo-large.json}"
runs="${2:-5}"
if [[ ! -f "$file" ]]; then
  "$root/bench/data/make-large" "$file"
fi
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target travlo-bench >/dev/null
bench="$build/bench/travlo-bench"
node_json="$root/scripts/bench/node-json.js"
echo "input: $file ($(stat -c %s "$file") bytes)"

for op in format minify validate; do
  case "$op" in
    format) jq_cmd="jq . $file" ;;
    minify) jq_cmd="jq -c . $file" ;;
    validate) jq_cmd="jq empty $file" ;;
  esac
  hyperfine --warmup 1 --runs "$runs" --style basic --export-markdown "/tmp/travlo-$op.md" \
    -n "travlo-bench $op" "$bench $op $file" \
    -n "jq" "$jq_cmd" \
    -n "node" "node $node_json $op $file"
  cat "/tmp/travlo-$op.md"
  for cmd in "$bench $op $file" "$jq_cmd" "node $node_json $op $file"; do
    /usr/bin/time -f "peak %M KiB: $cmd" $cmd >/dev/null
  done
done
