#!/usr/bin/env bash
# Runs travlo-bench on hostile inputs, each under GNU time, and prints one
# line per case: wall time, peak memory, exit status and the first bytes of
# what it printed (the result, or the error's display text).
#   scripts/bench/hostile.sh [BENCH] [DIR] [CASE-PATTERN]
# BENCH defaults to build/bench/travlo-bench; DIR (default /tmp/travlo-hostile)
# holds the inputs, made by make-hostile.py when it is missing. Each case is
# stopped after $LIMIT seconds (default 120); only cases whose name matches
# CASE-PATTERN (a grep pattern) run.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench="${1:-$root/build/bench/travlo-bench}"
dir="${2:-/tmp/travlo-hostile}"
only="${3:-.}"
limit="${LIMIT:-120}"
if [[ ! -d "$dir" ]]; then
  python3 "$root/scripts/bench/make-hostile.py" "$dir"
fi

cases=(
  "regex-a10000b-200k|query \$[?search(@,\"a{10000}b\")] $dir/a-200k.json"
  "regex-a100000b-1m|query \$[?search(@,\"a{100000}b\")] $dir/a-1m.json"
  "regex-a1000b-1m|query \$[?search(@,\"a{1000}b\")] $dir/a-1m.json"
  "regex-nested-2000|query \$[?match(@,\"(a(a(a(a)*)*)*)*\")] $dir/nested-backtrack.json"
  "pattern-from-document-1.8m|query \$[?search(@.s,@.p)] $dir/pattern-in-document.json"
  "patterns-from-document-300x4k|query \$[?search(@.s,@.p)] $dir/patterns-in-document.json"
  "query-p-l-1.2m|query --query-file $dir/query-p-l-1200k.txt $dir/a-200k.json"
  "query-union-10m|query --query-file $dir/query-union-10m.txt $dir/a-200k.json"
  "query-patterns-64k|query --query-file $dir/query-patterns-64k.txt $dir/a-200k.json"
  "equal-reversed-keys|query \$[?@==\$[0]] $dir/reversed-keys.json"
  "long-names-descendant|query --query-file $dir/query-long-names.txt $dir/long-names.json"
  "flood-diff|diff $dir/flood-left.json $dir/flood-right.json"
  "calm-diff|diff $dir/calm-left.json $dir/calm-right.json"
  "flood-repeated-validate|validate $dir/flood-repeated.json"
  "calm-repeated-validate|validate $dir/calm-repeated.json"
  "flood-csv-columns|convert json-to-csv $dir/flood-rows.json"
  "calm-csv-columns|convert json-to-csv $dir/calm-rows.json"
  "diff-empty-vs-64m-zeros|diff $dir/empty-array.json $dir/zeros-64m.json"
  "diff-16m-zeros-vs-ones|diff $dir/zeros-16m.json $dir/ones-16m.json"
  "diff-60000-deep-chains|diff $dir/chains-left.json $dir/chains-right.json"
  "search-calls-5-levels-3k|search --pattern-file $dir/search-calls-5.txt $dir/x-3k.json --regex"
  "search-calls-6-levels-57m|search --pattern-file $dir/search-calls-6.txt $dir/x-57m.json --regex"
  "search-captures-32m|search (?s:(.))*(?<=x) $dir/zeros-16m.json --regex"
  "search-literal-2m|search --pattern-file $dir/literal-2m.txt $dir/x-3k.json"
  "search-literal-2m-case|search --pattern-file $dir/literal-2m.txt $dir/x-3k.json --case"
  "search-literal-2m-over-57m|search --pattern-file $dir/literal-2m.txt $dir/x-57m.json"
  "search-brackets-repeats|search --pattern-file $dir/search-brackets.txt $dir/x-3k.json --regex"
)

# Converters: a wide XML element beside a common document of its size, and
# CSV whose JSON passes the output limit or whose header repeats one name.
cases+=(
  "xml-common-32m|convert xml-to-json $dir/xml-common-32m.xml"
  "xml-wide-attributes-1.87m|convert xml-to-json $dir/xml-wide-attributes.xml"
  "xml-common-29m|convert xml-to-json $dir/xml-common-29m.xml"
  "xml-wide-children-1.2m|convert xml-to-json $dir/xml-wide-children.xml"
  "csv-16m-rows-too-large|convert csv-to-json $dir/csv-16m-rows.csv"
  "csv-5m-rows-too-large|convert csv-to-json $dir/csv-5m-rows.csv"
  "csv-1m-equal-headers|convert csv-to-json $dir/csv-1m-equal-headers.csv"
)

printf '%-32s %9s %9s %5s  %s\n' case seconds "peak MB" exit output
for entry in "${cases[@]}"; do
  name="${entry%%|*}"
  grep -q -- "$only" <<<"$name" || continue
  read -r -a args <<<"${entry#*|}"
  out="$(mktemp)"
  stats="$(mktemp)"
  /usr/bin/time -v -o "$stats" timeout "$limit" "$bench" "${args[@]}" >"$out" 2>&1
  status=$?
  wall="$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$stats")"
  seconds="$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }' <<<"$wall")"
  peak_kb="$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$stats")"
  printf '%-32s %9s %9d %5s  %s\n' "$name" "$seconds" "$((peak_kb / 1024))" "$status" \
    "$(head -c 90 "$out" | tr '\n' ' ')"
  rm -f "$out" "$stats"
done
