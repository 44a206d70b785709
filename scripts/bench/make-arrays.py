#!/usr/bin/env python3
"""Compact JSON arrays of objects on one line, which minifying leaves as they
are (so a minified result equals its file, byte for byte).

Usage: make-arrays.py DIR NAME=BYTES...   writes DIR/NAME.json of about BYTES
"""
import sys


def array(size):
    parts, n, i = ["["], 1, 0
    while n < size:
        item = ('' if i == 0 else ',') + '{"id":%d,"name":"item %d","tags":["a","b"],"ok":true}' % (i, i)
        parts.append(item)
        n += len(item)
        i += 1
    parts.append("]")
    return "".join(parts)


work = sys.argv[1]
for arg in sys.argv[2:]:
    name, size = arg.split("=")
    with open("%s/%s.json" % (work, name), "w") as f:
        f.write(array(int(size)))
