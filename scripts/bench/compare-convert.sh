#!/usr/bin/env bash
# Measures the YAML and XML converters side by side with their npm peers
# (js-yaml, fast-xml-parser) on an 8 MiB document, in process.
#   scripts/bench/compare-convert.sh [FILE]
# Without FILE a document is made by bench/data/make-large. Everything the
# run writes (that document, the YAML and XML read back, the figures) goes to
# a fresh folder /tmp/travlo-compare-convert.XXXXXX, whose name is printed.
# The peers are installed into scripts/npm when they are missing (npm
# install, as scripts/install-deps.sh does); a peer that is still missing is
# named and left out.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$(mktemp -d /tmp/travlo-compare-convert.XXXXXX)"
exec > >(tee "$out/results.txt") 2>&1
npm_dir="$root/scripts/npm"

have_module() { NODE_PATH="$npm_dir/node_modules" node -e "require.resolve('$1')" >/dev/null 2>&1; }
if ! command -v node >/dev/null; then
  echo "missing node: the peers are left out (bash scripts/install-deps.sh installs it)"
elif ! have_module js-yaml || ! have_module fast-xml-parser; then
  echo "installing the npm peers into scripts/npm"
  if command -v npm >/dev/null; then
    (cd "$npm_dir" && npm install --no-audit --no-fund --silent) || echo "npm install failed"
  else
    echo "missing npm"
  fi
fi
# The node side of one conversion, or why it is left out.
peer() {
  local module="$1"
  shift
  if command -v node >/dev/null && have_module "$module"; then
    NODE_PATH="$npm_dir/node_modules" node "$root/scripts/bench/peer-convert.js" "$@"
  else
    echo "$1: peer left out, $module is missing (npm install --prefix scripts/npm)"
  fi
}

file="${1:-$out/large8.json}"
if [[ ! -f "$file" ]]; then
  "$root/bench/data/make-large" "$file" 8 || exit 1
fi
build="${BUILD_DIR:-$root/build}"
{ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
  cmake --build "$build" --target travlo-bench >/dev/null; } || { echo "travlo-bench did not build"; exit 1; }
bench="$build/bench/travlo-bench"
echo "input: $file ($(stat -c %s "$file") bytes); load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) CPUs; node $(node --version 2>/dev/null)"
"$bench" convert json-to-yaml "$file" --repeat 7 >"$out/large.yaml"
peer js-yaml json-to-yaml "$file"
"$bench" convert json-to-xml "$file" --repeat 7 >"$out/large.xml"
peer fast-xml-parser json-to-xml "$file"
"$bench" convert yaml-to-json "$out/large.yaml" --repeat 7 >/dev/null
peer js-yaml yaml-load "$out/large.yaml"
"$bench" convert xml-to-json "$out/large.xml" --repeat 7 >/dev/null
peer fast-xml-parser xml-to-json "$out/large.xml"
echo "outputs and figures in $out"
