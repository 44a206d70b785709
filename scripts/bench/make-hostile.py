#!/usr/bin/env python3
"""Write the hostile inputs that scripts/bench/hostile.sh runs travlo-bench on.

Usage: make-hostile.py OUT_DIR

Each case is a document (and, where the query is too long for a command
line, a query file) that once froze the program or made it take gigabytes:
regular expressions without an end, patterns and queries of megabytes,
JSONPath work that the evaluation budget did not see, keys that all collide
in libstdc++'s string hash, and diffs without a bound. The files are large
(up to 64 MiB each) and made anew on every run; never commit them.
"""
import json
import os
import random
import sys

MASK = (1 << 64) - 1
# libstdc++'s 64-bit _Hash_bytes (a MurmurHash2 variant) multiplies every
# 8-byte word by MUL, mixes it and folds it into the state with
# h = (h ^ f(word)) * MUL. Two words whose f differ only in the top bit
# change h by that bit alone, whatever the seed; a second such pair flips it
# back. Sixteen-byte blocks made of two such pairs therefore collide for
# every seed, and any sequence of them does too.
MUL = (0xC6A4A793 << 32) + 0x5BD1E995
MUL_INV = pow(MUL, -1, 1 << 64)
TOP = 1 << 63


def shift_mix(v):
    return v ^ (v >> 47)


def f(word):
    return (shift_mix((word * MUL) & MASK) * MUL) & MASK


def f_inverse(x):
    return (shift_mix((x * MUL_INV) & MASK) * MUL_INV) & MASK


def colliding_word_pair(rng):
    """Two ASCII 8-byte words whose f differs in the top bit only. The second
    is the first plus one of two fixed offsets, so not every alphabet has
    such pairs; ASCII with its control characters (written as \\u escapes)
    always does."""
    while True:
        a = rng.getrandbits(64) & 0x7F7F7F7F7F7F7F7F
        b = f_inverse(f(a) ^ TOP)
        if b & 0x8080808080808080 == 0:
            return a.to_bytes(8, "little"), b.to_bytes(8, "little")


def colliding_keys(count, prefix_len=4096, seed=1):
    """`count` distinct keys (a power of two) of one length that libstdc++'s
    std::hash<std::string_view> sends to one value: a common prefix, then
    log2(count) blocks, each one of two colliding 16-byte blocks."""
    rng = random.Random(seed)
    a1, b1 = colliding_word_pair(rng)
    a2, b2 = colliding_word_pair(rng)
    blocks = (a1 + a2, b1 + b2)
    bits = count.bit_length() - 1
    assert 1 << bits == count
    prefix = "k" * prefix_len
    keys = []
    for n in range(count):
        tail = b"".join(blocks[(n >> i) & 1] for i in range(bits))
        keys.append(prefix + tail.decode("ascii"))
    return keys


def random_keys(count, length, seed=2, tail=16, alphabet="abcdefghijklmnopqrstuvwxyz"):
    rng = random.Random(seed)
    return ["k" * (length - tail) + "".join(rng.choice(alphabet) for _ in range(tail)) for _ in range(count)]


def calm_keys_like(flood, prefix_len, seed):
    """Random keys of the flooding keys' length and kind of bytes (ASCII with
    its control characters), so that both read and print alike."""
    ascii_chars = "".join(chr(c) for c in range(128))
    return random_keys(len(flood), len(flood[0]), seed, len(flood[0]) - prefix_len, ascii_chars)


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def object_text(keys, value="0"):
    return "{" + ",".join(json.dumps(k) + ":" + value for k in keys) + "}"


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    p = lambda name: os.path.join(out, name)

    # Regular expressions over long strings.
    write(p("a-200k.json"), json.dumps(["a" * 200_000]))
    write(p("a-1m.json"), json.dumps(["a" * 1_000_000]))
    # 2,000 strings on which a nested pattern backtracks just short of the
    # engine's retry limit.
    write(p("nested-backtrack.json"), json.dumps(["a" * 13 + "!"] * 2000))

    # A pattern of 300,000 \p{L} taken from the document, and queries of
    # megabytes.
    write(p("pattern-in-document.json"), json.dumps([{"p": "\\p{L}" * 300_000, "s": "x"}]))
    write(p("query-p-l-1200k.txt"), '$[?search(@, "' + "\\\\p{L}" * 200_000 + '")]')
    write(p("query-union-10m.txt"), "$[" + ",".join(["0"] * 5_000_000) + "]")
    # A query just below the longest allowed, holding thirteen patterns of the longest
    # length allowed, and a document of 300 distinct such patterns.
    pattern = "\\\\p{L}" * 818
    write(p("query-patterns-64k.txt"), "$[?" + "||".join(f'search(@, "{pattern}")' for _ in range(13)) + "]")
    write(p("patterns-in-document.json"),
          json.dumps([{"p": "\\p{L}" * 817 + "x" + str(i), "s": "x"} for i in range(300)]))

    # Deep equality of 28,000 members of 1,000-byte keys in reverse order.
    keys = random_keys(28_000, 1000, seed=3)
    write(p("reversed-keys.json"), "[" + object_text(keys) + "," + object_text(list(reversed(keys))) + "]")
    # Long names under a descendant segment: 200 levels of objects, each with
    # 200 members whose 1,000-byte keys differ from the names in their last
    # bytes only; the query looks the names up below every node.
    names = ["n" * 996 + f"x{i:03d}" for i in range(60)]
    level = "0"
    for depth in range(200):
        members = [json.dumps("n" * 996 + f"{i:04d}") + ":0" for i in range(199)]
        level = "{" + ",".join(members + ['"next":' + level]) + "}"
    write(p("long-names.json"), "[" + level + "]")
    write(p("query-long-names.txt"), "$..[?@..[" + ",".join(json.dumps(n) for n in names) + "]]")

    # Hash flooding: 8,192 keys that all collide in libstdc++'s hash, after a
    # common 4,096-byte prefix; the same count of random keys like them.
    flood = colliding_keys(8192)
    calm = calm_keys_like(flood, 4096, seed=4)
    for name, keys in (("flood", flood), ("calm", calm)):
        write(p(f"{name}-left.json"), object_text(keys))
        write(p(f"{name}-right.json"), object_text(list(reversed(keys)), "1"))
        # One key repeated: the reader's duplicate-key pass.
        write(p(f"{name}-repeated.json"), object_text(keys + keys[:1]))
    # JSON to CSV: the columns of 8,192 rows of one key each (shorter keys:
    # the converters take 32 MiB at most).
    flood = colliding_keys(8192, prefix_len=2048)
    calm = calm_keys_like(flood, 2048, seed=5)
    for name, keys in (("flood", flood), ("calm", calm)):
        write(p(f"{name}-rows.json"), "[" + ",".join(object_text([k]) for k in keys) + "]")

    # Diffs without a bound.
    # The search bar: subexpression calls that succeed without backtracking
    # (five and six levels of ten calls each, every call a look-behind of
    # 1,000 characters), a literal of 2,000,000 characters, and a bracket
    # that only looks like a POSIX class before counted repeats.
    write(p("x-3k.json"), json.dumps(["x" * 3000]))
    write(p("x-57m.json"), json.dumps(["x" * 57_000_000]))
    for levels, name in ((5, "search-calls-5.txt"), (6, "search-calls-6.txt")):
        pattern = "(?s)(?<c>.{1000})(?<x>(?<=\\k<c>))"
        called = "x"
        for level in "yzwvut"[:levels]:
            pattern += f"(?<{level}>" + ("\\g<%s>" % called) * 10 + ")"
            called = level
        write(p(name), pattern + "(?!)")
    write(p("literal-2m.txt"), "abcdefghij" * 200_000)
    write(p("search-brackets.txt"), "[[:x]](?:a{1000}){1000}(?#:])")
    write(p("empty-array.json"), "[]")
    write(p("zeros-64m.json"), "[" + ",".join(["0"] * 33_554_431) + "]")
    write(p("zeros-16m.json"), "[" + ",".join(["0"] * 16_000_000) + "]")
    write(p("ones-16m.json"), "[" + ",".join(["1"] * 16_000_000) + "]")
    for name, leaf in (("chains-left.json", "0"), ("chains-right.json", "1")):
        chain = "[" * 511 + leaf + "]" * 511
        write(p(name), "[" + ",".join([chain] * 60_000) + "]")

    write_converter_inputs(p)


# Converters whose cost once grew faster than their input: an XML element
# with very many attributes or differently named children, set beside a
# common document of about the same size, and CSV whose JSON passes the
# output limit or whose header repeats one name.
def write_converter_inputs(p):
    def xml_common(items):
        rows = "".join(f'<item id="{i:06d}"><name>n{i:06d}</name><v>{i:06d}</v></item>\n' for i in range(items))
        return "<root>\n" + rows + "</root>\n"

    # 500,000 items give 29.5 MB; these match the wide documents' sizes.
    write(p("xml-common-32m.xml"), xml_common(540_000))
    write(p("xml-common-29m.xml"), xml_common(486_000))
    write(p("xml-wide-attributes.xml"),
          "<root" + "".join(f' a{i:07d}="v{i % 100:04d}"' for i in range(1_870_000)) + "/>\n")
    write(p("xml-wide-children.xml"),
          "<root>\n" + "".join(f"<n{i:07d}>{i % 100}</n{i:07d}>\n" for i in range(1_200_000)) + "</root>\n")
    write(p("csv-16m-rows.csv"), "a\n" + "1\n" * 16_000_000)
    write(p("csv-5m-rows.csv"), "1,2\n" * 5_000_000)
    write(p("csv-1m-equal-headers.csv"), ",".join(["a"] * 1_000_000) + "\n" + ",".join(["1"] * 1_000_000) + "\n")


if __name__ == "__main__":
    main()
