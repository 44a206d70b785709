#!/usr/bin/env bash
# The search's bounds on the patterns that once ran without them: a pattern
# whose bracket expression hides repeats from a reader that misreads `\x{`,
# and two patterns that try every position of a long run of "x". For each,
# `travlo-bench search` (total_ms: the whole search, at most about 1 s) and
# then the real window (search-bounds-window.sh): when the counter leaves
# "…", how soon a newer search text answers, Replace all of the slow pattern
# (its error toast, the text kept), and how soon the process ends once the
# window is closed during the search.
#
# Usage: scripts/bench/search-bounds.sh [BUILD_DIR]
#   (a build with the travlo and travlo-bench targets; LOAD=N busy
#   processes beside the window runs)
set -euo pipefail
BUILD=${1:-build}
BENCH=$BUILD/bench/travlo-bench
[ -x "$BENCH" ] || { echo "missing $BENCH (build travlo-bench)" >&2; exit 1; }
HERE=$(dirname "${BASH_SOURCE[0]}")
IN=$(mktemp -d /tmp/tl-search-bounds.XXXXXX)
trap 'rm -rf "$IN"' EXIT

python3 - "$IN" <<'PY'
import sys
d = sys.argv[1]
def put(name, text):
    with open("%s/%s" % (d, name), "w") as f:
        f.write(text)
put("brace.txt", "{" + "a" * 3_000_000 + "]")
put("brace-100.re", r"(?s-i:[\x{](?<c>(?:a{1000}){1000})(?:(?:(?=\k<c>)a){100}){100}[]])")
put("brace-1000.re", r"(?s-i:[\x{](?<c>(?:a{1000}){1000})(?:(?:(?=\k<c>)a){1000}){1000}[]])")
put("xz.txt", "x" * 1_000_000 + "yz")
put("xstar.re", "x*z")
put("line2m.json", '["q' + "x" * 2_000_000 + '"]')
put("lookahead.re", "x{0,1000}(?!x)")
put("q-lookahead.re", "q|x{0,1000}(?!x)")
PY

echo "== travlo-bench search (load $(cut -d' ' -f1 /proc/loadavg))"
for run in "brace-100.re brace.txt" "brace-1000.re brace.txt" "xstar.re xz.txt" "lookahead.re line2m.json"; do
    set -- $run
    printf '  %-15s over %-12s %s\n' "$1" "$2" "$("$BENCH" search --pattern-file "$IN/$1" "$IN/$2" --regex | tail -1)"
done

"$HERE/search-bounds-window.sh" "$BUILD" "$IN/brace.txt" "$IN/brace-1000.re"
"$HERE/search-bounds-window.sh" "$BUILD" "$IN/line2m.json" "$IN/lookahead.re"
REPLACE_ALL=1 "$HERE/search-bounds-window.sh" "$BUILD" "$IN/line2m.json" "$IN/q-lookahead.re"
