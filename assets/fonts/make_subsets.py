#!/usr/bin/python3
"""Regenerates the font subsets that the program embeds or looks for.

  tl-cjk-subset.otf        Noto Sans CJK SC (fonts-noto-cjk), cut down to the
                           characters the interface can show: every character
                           of the message catalogues and of the program's own
                           fixed texts, plus Latin, punctuation and symbols.
  tl-icons-subset.ttf      the Phosphor regular icon font (npm package
                           @phosphor-icons/web), cut down to the icon table.
  DejaVuSansMono-subset.ttf  DejaVu Sans Mono (fonts-dejavu-core), Latin only;
                           used for source text when the system has no
                           monospace font of its own.

Run from anywhere after `bash scripts/install-deps.sh`:
  /usr/bin/python3 assets/fonts/make_subsets.py
Rerun whenever a catalogue or a fixed text gains a character. The build runs
`make_subsets.py --cjk-only --out DIR` itself when the CJK font and fontTools
are installed, so a build never ships a subset older than its catalogues.
"""
import argparse
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent

CJK_SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
CJK_FACE_NAME = "Noto Sans CJK SC"
ICON_SOURCE = ROOT / "scripts/npm/node_modules/@phosphor-icons/web/src/regular/Phosphor.ttf"
MONO_SOURCE = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")

# The code points of the icon table (tl-app/theme/icons.cpp holds the same
# list; the font test checks that both agree).
ICON_CODEPOINTS = [
    0xE256, 0xE248, 0xE232, 0xE270, 0xE2CE, 0xE2D8, 0xE1A0, 0xE4F6, 0xE3D4, 0xE6B6,
    0xE09E, 0xE1CA, 0xE094, 0xE30C, 0xE138, 0xE13A, 0xE136, 0xE13C, 0xE472, 0xE330,
    0xE560, 0xE288, 0xE3D0, 0xE4A6, 0xE038, 0xEC54, 0xE06C, 0xE058, 0xE19A, 0xE2A2,
    0xE2C2, 0xE860, 0xE1BC, 0xE914, 0xE0A0, 0xE27C, 0xE1A0, 0xE5D4, 0xE484, 0xE67C,
    0xE476, 0xE184, 0xE4E2,
]

# Always present: printable ASCII, Latin-1, general punctuation, arrows,
# geometric shapes, CJK punctuation and the full-width forms.
BASE_RANGES = [
    (0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x2190, 0x21FF),
    (0x25A0, 0x25FF), (0x3000, 0x303F), (0xFF00, 0xFFEF),
]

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


def cjk_face_index():
    collection = TTCollection(str(CJK_SOURCE), lazy=True)
    for index, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == CJK_FACE_NAME:
            return index
    sys.exit(f"{CJK_SOURCE} has no face named {CJK_FACE_NAME}")


def run_subset(source, target, unicodes, font_number=0):
    options = subset.Options()
    options.font_number = font_number
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    subset.save_font(font, str(target), options)
    missing = set(unicodes) - set(TTFont(str(target)).getBestCmap())
    return len(unicodes) - len(missing), sorted(missing)


def main():
    parser = argparse.ArgumentParser(description="Regenerates the font subsets.")
    parser.add_argument("--out", type=pathlib.Path, default=HERE, help="folder to write to")
    parser.add_argument("--cjk-only", action="store_true", help="only the CJK subset")
    args = parser.parse_args()
    out = args.out
    out.mkdir(parents=True, exist_ok=True)
    needed = (CJK_SOURCE,) if args.cjk_only else (CJK_SOURCE, ICON_SOURCE, MONO_SOURCE)
    for source in needed:
        if not source.exists():
            sys.exit(f"missing {source}: run scripts/install-deps.sh first")
    catalogue = text_characters(CATALOGUE_GLOBS)
    sources = text_characters(SOURCE_GLOBS)
    chars = catalogue | sources
    for lo, hi in BASE_RANGES:
        chars.update(range(lo, hi + 1))
    count, missing = run_subset(CJK_SOURCE, out / "tl-cjk-subset.otf", sorted(chars), cjk_face_index())
    print(f"tl-cjk-subset.otf: {count} characters")
    # The base ranges are taken as far as the font has them. A catalogue
    # character that the font lacks would show as a box: that stops the
    # script. For the sources it is only reported (it may sit in a comment).
    def visible_missing(texts):
        return [c for c in missing if c in texts and c >= 0x20 and not 0x200B <= c <= 0x200F]
    if visible_missing(catalogue):
        sys.exit("the CJK font lacks " + " ".join(f"U+{c:04X}" for c in visible_missing(catalogue)))
    if visible_missing(sources):
        print("  not in the CJK font (sources):", " ".join(f"U+{c:04X}" for c in visible_missing(sources)))
    if args.cjk_only:
        return
    count, missing = run_subset(ICON_SOURCE, out / "tl-icons-subset.ttf", sorted(set(ICON_CODEPOINTS)))
    print(f"tl-icons-subset.ttf: {count} icons")
    if missing:
        sys.exit("icon font lacks " + " ".join(f"U+{c:04X}" for c in missing))
    mono = [c for lo, hi in BASE_RANGES[:4] for c in range(lo, hi + 1)]
    count, _ = run_subset(MONO_SOURCE, out / "DejaVuSansMono-subset.ttf", mono)
    print(f"DejaVuSansMono-subset.ttf: {count} characters")


if __name__ == "__main__":
    main()
