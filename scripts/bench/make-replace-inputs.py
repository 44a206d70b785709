#!/usr/bin/env python3
"""Write the inputs of search-replace-frames.sh and search-edit-frames.sh.

Usage: make-replace-inputs.py OUT_DIR

x900.json        ["xxx…"], 900 x: replacing x by r70k.txt grows it to 63 MB
zeros-60m.json   [0,0,…], 60 MB on one line
zero.txt one.txt x.txt r70k.txt   search texts and replacements
literal-2m.txt literal-60m.txt    search texts to paste (2 MB and 60 MB, one line)
pretty-2m.json   a pretty-printed document just under the editor's 2 MiB, for
                 typing while a slow search (slow.txt) runs
The files are made anew on every run; never commit them.
"""
import os
import sys

out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/travlo-replace"
os.makedirs(out, exist_ok=True)


def write(name, text):
    with open(os.path.join(out, name), "w") as f:
        f.write(text)


write("x900.json", '["' + "x" * 900 + '"]')
write("r70k.txt", "r" * 70000)
write("x.txt", "x")
write("zero.txt", "0")
write("one.txt", "1")
# About half a second of the engine at one position, ended by its bound.
write("slow.txt", r"(?:\w+\s*)+\d{30}")
write("literal-2m.txt", ("Lorem ipsum dolor sit amet " * 80000)[:2000000])
write("literal-60m.txt", ("Lorem ipsum dolor sit amet " * 2300000)[:60000000])
with open(os.path.join(out, "zeros-60m.json"), "w") as f:
    f.write("[" + "0," * 29999999 + "0]")
# Objects of keys and short texts, pretty-printed with two blanks, until the
# next one would pass 1.9 MB.
items = []
size = 2
i = 0
while True:
    item = '  {\n    "id": %d,\n    "name": "item %d",\n    "tags": ["alpha", "beta", "gamma"],\n    "score": %d.5\n  }' % (i, i, i % 97)
    if size + len(item) + 2 > 1_900_000:
        break
    items.append(item)
    size += len(item) + 2
    i += 1
write("pretty-2m.json", "[\n" + ",\n".join(items) + "\n]\n")
print(out)
