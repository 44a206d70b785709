#!/usr/bin/env bash
# Measures the YAML and XML converters side by side with their npm peers
# (js-yaml, fast-xml-parser) on an 8 MiB document, in process.
#   scripts/bench/compare-convert.sh [FILE]
# Without FILE a document is made in /tmp by bench/data/make-large.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
file="${1:-/tmp/travlo-large8.json}"
if [[ ! -f "$file" ]]; then
  "$root/bench/data/make-large" "$file" 8
fi
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target travlo-bench >/dev/null
bench="$build/bench/travlo-bench"
peer() { NODE_PATH="$root/scripts/npm/node_modules" node "$root/scripts/bench/peer-convert.js" "$@"; }
base="${file%.json}"
echo "input: $file ($(stat -c %s "$file") bytes)"
"$bench" convert json-to-yaml "$file" --repeat 7 >"$base.yaml"; peer json-to-yaml "$file"
"$bench" convert json-to-xml "$file" --repeat 7 >"$base.xml"; peer json-to-xml "$file"
"$bench" convert yaml-to-json "$base.yaml" --repeat 7 >/dev/null; peer yaml-load "$base.yaml"
"$bench" convert xml-to-json "$base.xml" --repeat 7 >/dev/null; peer xml-to-json "$base.xml"
