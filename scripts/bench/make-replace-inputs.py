#!/usr/bin/env python3
"""Write the inputs of search-replace-frames.sh and search-edit-frames.sh.

Usage: make-replace-inputs.py OUT_DIR

x900.json        ["xxx…"], 900 x: replacing x by r70k.txt grows it to 63 MB
zeros-60m.json   [0,0,…], 60 MB on one line
zero.txt one.txt x.txt r70k.txt   search texts and replacements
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
with open(os.path.join(out, "zeros-60m.json"), "w") as f:
    f.write("[" + "0," * 29999999 + "0]")
print(out)
