#!/usr/bin/python3
"""Regenerates the font subsets that the program embeds or looks for, and
lists the characters of the interface texts.

  tl-cjk-subset.ttf        Noto Sans SC (npm package
                           @expo-google-fonts/noto-sans-sc), cut down to the
                           Chinese a user meets: every character of GB 2312,
                           of the Table of General Standard Chinese
                           Characters (2013) and of Big5's common set
                           (Simplified and Traditional), CJK punctuation and
                           full-width forms, Latin, and every character of
                           the message catalogues and of the program's own
                           fixed texts.
                           The Latin punctuation that this face draws
                           full-width is left out: it comes from the face
                           below.
  tl-latin-punctuation.ttf Source Sans 3 (npm package
                           @expo-google-fonts/source-sans-3), Latin
                           punctuation and arrows only, so quotes, dashes,
                           dots and the ellipsis in English texts take
                           Latin shapes instead of full-width ones.
  tl-icons-subset.ttf      the Phosphor regular icon font (npm package
                           @phosphor-icons/web), cut down to the icon table.
  DejaVuSansMono-subset.ttf  DejaVu Sans Mono (fonts-dejavu-core), Latin only;
                           used for source text when the system has no
                           monospace font of its own.

Run from anywhere after `bash scripts/install-deps.sh` (which installs the
npm packages, fontTools and the Unihan tables of unicode-data):
  /usr/bin/python3 assets/fonts/make_subsets.py
The output is the same for the same sources. Rerun it when a catalogue gains
a character that the fonts lack (the font tests say so).

  make_subsets.py --interface-chars FILE
writes the characters of the catalogues and fixed texts, as UTF-8, to FILE
(no font is read). The build runs this, and the program rasterises these
characters up front; any other character enters the font atlas when a text
first shows it.
"""
import argparse
import bz2
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
NPM = ROOT / "scripts/npm/node_modules"

CJK_SOURCE = NPM / "@expo-google-fonts/noto-sans-sc/400Regular/NotoSansSC_400Regular.ttf"
LATIN_SOURCE = NPM / "@expo-google-fonts/source-sans-3/400Regular/SourceSans3_400Regular.ttf"
ICON_SOURCE = NPM / "@phosphor-icons/web/src/regular/Phosphor.ttf"
MONO_SOURCE = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")
# Unihan's other mappings (Debian's unicode-data): the kTGH field lists the
# Table of General Standard Chinese Characters.
UNIHAN_MAPPINGS = pathlib.Path("/usr/share/unicode/Unihan_OtherMappings.txt.bz2")
GENERAL_STANDARD_COUNT = 8105

# The icon table: one `{Icon::Name, 0xXXXX}` row per icon.
ICON_TABLE = ROOT / "tl-app/theme/icons.hpp"


def icon_codepoints():
    """The code points of the icon table, read from the program's header."""
    text = ICON_TABLE.read_text(encoding="utf-8")
    codepoints = [int(cp, 16) for cp in re.findall(r"\{Icon::\w+,\s*0x([0-9A-Fa-f]+)\}", text)]
    if not codepoints:
        sys.exit(f"no icon rows in {ICON_TABLE}")
    return codepoints


# Always present: printable ASCII, Latin-1, general punctuation, arrows,
# geometric shapes, CJK punctuation and the full-width forms.
BASE_RANGES = [
    (0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x2190, 0x21FF),
    (0x25A0, 0x25FF), (0x3000, 0x303F), (0xFF00, 0xFFEF),
]

# Latin punctuation and symbols, general punctuation and arrows: drawn from
# the Latin face wherever it has them.
LATIN_PUNCTUATION_RANGES = [(0xA0, 0xBF), (0xD7, 0xD7), (0xF7, 0xF7), (0x2000, 0x206F), (0x2190, 0x21FF)]

# Text files whose characters the interface shows: the catalogues, and the
# sources that hold fixed display texts (their comments come along; that
# costs a few glyphs at most).
CATALOGUE_GLOBS = ["tl-i18n/catalogs/*"]
SOURCE_GLOBS = ["tl-*/**/*.cpp", "tl-*/**/*.hpp"]
# Tests and fuzz seeds hold made-up texts in many scripts on purpose.
SKIPPED_DIRS = {"tests", "fuzz", "bench"}


def text_characters(globs):
    chars = set()
    for pattern in globs:
        for path in sorted(ROOT.glob(pattern)):
            if not path.is_file() or SKIPPED_DIRS.intersection(path.relative_to(ROOT).parts):
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars.update(ord(c) for c in text if ord(c) >= 0x80)
    # Private-use characters belong to the icon font.
    return {c for c in chars if not 0xE000 <= c <= 0xF8FF and c <= 0xFFFF}


def encoding_characters(codec, leads, trails):
    """The characters of a double-byte encoding's rows."""
    chars = set()
    for lead in leads:
        for trail in trails:
            try:
                text = bytes([lead, trail]).decode(codec)
            except UnicodeDecodeError:
                continue
            if len(text) == 1:
                chars.add(ord(text))
    return chars


def general_standard_characters():
    """The characters of the Table of General Standard Chinese Characters
    (2013) that the program can draw. It holds 8,105, GB 2312's and the
    name characters that GB 2312 lacks (喆, 堃, 镕, 啰, 赟 and many more);
    the 196 beyond U+FFFF are left out: the toolkit's characters are 16 bits
    wide, so every font draws those as the box."""
    chars = set()
    with bz2.open(UNIHAN_MAPPINGS, "rt", encoding="utf-8") as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) >= 3 and fields[1] == "kTGH":
                chars.add(int(fields[0][2:], 16))
    if len(chars) != GENERAL_STANDARD_COUNT:
        sys.exit(f"{UNIHAN_MAPPINGS} lists {len(chars)} characters in kTGH, not {GENERAL_STANDARD_COUNT}")
    return {c for c in chars if c <= 0xFFFF}


def chinese_characters():
    # GB 2312: rows 0xA1-0xF7 (symbols, then the 6,763 hanzi of both levels).
    gb2312 = encoding_characters("gb2312", range(0xA1, 0xF8), range(0xA1, 0xFF))
    # Big5: the symbols (0xA1-0xA3) and the 5,401 characters in common use
    # (0xA4-0xC6).
    big5 = encoding_characters("big5", range(0xA1, 0xC7), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))
    return gb2312 | general_standard_characters() | big5


def in_ranges(c, ranges):
    return any(lo <= c <= hi for lo, hi in ranges)


def run_subset(source, target, unicodes, family=None):
    """Cuts `source` down to `unicodes`. With `family` the subset is named
    anew: the licence reserves the source's name for the original."""
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.layout_features = ["*"]
    # Copyright, names, version, trademark, makers, licence.
    options.name_IDs = ["*"] if family is None else [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    if family is not None:
        name = font["name"]
        style = name.getDebugName(2) or "Regular"
        postscript = family.replace(" ", "") + "-" + style
        version = (name.getDebugName(5) or "").split(";")[0]
        name.setName(family, 1, 3, 1, 0x409)
        name.setName(f"{version};{postscript}", 3, 3, 1, 0x409)
        name.setName(f"{family} {style}", 4, 3, 1, 0x409)
        name.setName(postscript, 6, 3, 1, 0x409)
        name.names = [n for n in name.names if n.platformID == 3 or n.nameID not in (1, 3, 4, 6)]
    subset.save_font(font, str(target), options)
    missing = set(unicodes) - set(TTFont(str(target)).getBestCmap())
    return len(unicodes) - len(missing), sorted(missing)


def font_characters(path):
    from fontTools.ttLib import TTFont

    return set(TTFont(str(path)).getBestCmap())


def interface_characters():
    return text_characters(CATALOGUE_GLOBS) | text_characters(SOURCE_GLOBS)


def write_interface_characters(target):
    text = "".join(chr(c) for c in sorted(interface_characters()))
    target.parent.mkdir(parents=True, exist_ok=True)
    # Written only when it changes, so the build does not embed it anew.
    if not target.exists() or target.read_text(encoding="utf-8") != text:
        target.write_text(text, encoding="utf-8")


def visible(c):
    return c >= 0x20 and not 0x200B <= c <= 0x200F


def main():
    parser = argparse.ArgumentParser(description="Regenerates the font subsets.")
    parser.add_argument("--out", type=pathlib.Path, default=HERE, help="folder to write the fonts to")
    parser.add_argument("--interface-chars", type=pathlib.Path, metavar="FILE",
                        help="only write the interface texts' characters to FILE")
    args = parser.parse_args()
    if args.interface_chars:
        write_interface_characters(args.interface_chars)
        return
    out = args.out
    out.mkdir(parents=True, exist_ok=True)
    for source in (CJK_SOURCE, LATIN_SOURCE, ICON_SOURCE, MONO_SOURCE, UNIHAN_MAPPINGS):
        if not source.exists():
            sys.exit(f"missing {source}: run scripts/install-deps.sh first")

    catalogue = text_characters(CATALOGUE_GLOBS)
    sources = text_characters(SOURCE_GLOBS)
    base = {c for lo, hi in BASE_RANGES for c in range(lo, hi + 1)}

    latin_wanted = sorted(c for c in base | catalogue | sources if in_ranges(c, LATIN_PUNCTUATION_RANGES))
    count, _ = run_subset(LATIN_SOURCE, out / "tl-latin-punctuation.ttf", latin_wanted,
                          family="Travlo Latin Punctuation")
    print(f"tl-latin-punctuation.ttf: {count} characters")
    latin = font_characters(out / "tl-latin-punctuation.ttf")

    chinese = chinese_characters()
    wanted = (chinese | catalogue | sources | base) - latin
    count, missing = run_subset(CJK_SOURCE, out / "tl-cjk-subset.ttf", sorted(wanted))
    print(f"tl-cjk-subset.ttf: {count} characters")
    # The base ranges and the encodings' symbols are taken as far as the
    # font has them. An interface character that neither face has would
    # show as a box: that stops the script. For the sources it is only
    # reported (it may sit in a comment).
    catalogue_missing = [c for c in missing if c in catalogue and visible(c)]
    if catalogue_missing:
        sys.exit("the fonts lack " + " ".join(f"U+{c:04X}" for c in catalogue_missing))
    sources_missing = [c for c in missing if c in sources and visible(c)]
    if sources_missing:
        print("  in no font (sources):", " ".join(f"U+{c:04X}" for c in sources_missing))
    hanzi_missing = [c for c in chinese if c in missing and (0x3400 <= c <= 0x4DBF or 0x4E00 <= c <= 0x9FFF)]
    if hanzi_missing:
        sys.exit("the CJK font lacks " + " ".join(f"U+{c:04X}" for c in hanzi_missing))

    count, missing = run_subset(ICON_SOURCE, out / "tl-icons-subset.ttf", sorted(set(icon_codepoints())))
    print(f"tl-icons-subset.ttf: {count} icons")
    if missing:
        sys.exit("icon font lacks " + " ".join(f"U+{c:04X}" for c in missing))
    mono = [c for lo, hi in BASE_RANGES[:4] for c in range(lo, hi + 1)]
    count, _ = run_subset(MONO_SOURCE, out / "DejaVuSansMono-subset.ttf", mono)
    print(f"DejaVuSansMono-subset.ttf: {count} characters")


if __name__ == "__main__":
    main()
