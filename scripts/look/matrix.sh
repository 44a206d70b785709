#!/usr/bin/env bash
# Screenshots of the diff and JSONPath pages (and a full tab strip) in
# three languages, both themes, three text sizes and two window sizes,
# with the pixel facts of each: frames of controls crisp or blurred, the
# rows of the long strokes (the tab strip's height), the rightmost long
# vertical stroke (columns inside the window) and the selected boxes'
# white ink.
#
# Usage: scripts/look/matrix.sh OUT_DIR [BUILD_DIR]
# Environment: LOCALES, THEMES, SCALES, SIZES narrow the matrix.
set -euo pipefail
out=$1 build=${2:-build}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$out"
summary=$out/summary.txt
: >"$summary"
for size in ${SIZES:-900x600 1600x1000}; do
    w=${size%x*} h=${size#*x}
    left="$((w * 45 / 100)),$((h / 2))"
    right="$((w * 80 / 100)),$((h / 2))"
    away="$((w - 20)),$((h - 8))"
    for locale in ${LOCALES:-zh-CN zh-TW en-US}; do
        for theme in ${THEMES:-light dark}; do
            for scale in ${SCALES:-0.85 1.0 1.3}; do
                name=$locale-$theme-$scale-$size
                settings="{\"theme\":\"$theme\",\"locale\":\"$locale\",\"fontScale\":$scale}"
                SIZE=$size SETTINGS=$settings "$here/shoot.sh" "$out" "$build" \
                    key:ctrl+w wait:0.5 shot:$name-home side:7 wait:0.5 \
                    click:$left 'type:{"a":1,"b":[1,2],"items":[1,2,3]}' \
                    click:$right 'type:{"a":"x","b":[1],"c":null,"items":"array"}' \
                    hover:$away shot:$name-diff-before framed:$theme:0 hover:$away shot:$name-diff \
                    key:"ctrl+t ctrl+t ctrl+t ctrl+t ctrl+t" hover:$away shot:$name-tabs ||
                    echo "$name: diff run failed" >>"$summary"
                SIZE=$size SETTINGS=$settings "$here/shoot.sh" "$out" "$build" \
                    key:ctrl+w wait:0.5 shot:$name-home2 side:8 wait:0.5 \
                    click:$left 'type:{"a":[1,2,3]}' hover:$away shot:$name-query-before \
                    framed:$theme:0 'type:$.a[*]' hover:$away shot:$name-query-typed \
                    `# the focused field's frame is the accent now: the run button is the first` \
                    framed:$theme:0 hover:$away shot:$name-query ||
                    echo "$name: query run failed" >>"$summary"
                for shot in diff-before diff tabs query-before query; do
                    png=$out/$name-$shot.png
                    [[ -f $png ]] || continue
                    {
                        echo "== $name-$shot"
                        python3 "$here/measure.py" frames "$png" "$theme" 205 60 "$w" $((h / 2)) || true
                        python3 "$here/measure.py" bars "$png" "$theme"
                        python3 "$here/measure.py" right-edge "$png" "$theme"
                        python3 "$here/measure.py" selection "$png" "$theme"
                    } >>"$summary" 2>&1
                done
            done
        done
    done
done
echo "summary: $summary"
