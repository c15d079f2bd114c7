"""Build steps of the web page (scripts/build-web.sh runs them).

page.py glyphs ROOT
    Prints every character the game can write: printable ASCII (numbers and every label) and
    whatever else the sources and data assets under ROOT spell.
page.py fill TEMPLATE OUT FONT_EXT FONT_TYPE
    Prints TEMPLATE (index.html) with the fonts' addresses and type filled in and the sizes of
    the files the first visit downloads from OUT, for the page's progress bar.
"""
import json
import os
import pathlib
import sys


def glyphs(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for pattern in ("src/**/*.cpp", "src/**/*.h", "assets/*.json"):
        for path in pathlib.Path(root).glob(pattern):
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
    print("".join(sorted(chars)))


def fill(template, out, ext, kind):
    regular = f"assets/fonts/DejaVuSans.{ext}"
    bold = f"assets/fonts/DejaVuSans-Bold.{ext}"
    files = {"js": "blockpuzzle.js", "wasm": "blockpuzzle.wasm", "regular": regular, "bold": bold}
    sizes = {name: os.path.getsize(os.path.join(out, path)) for name, path in files.items()}
    text = pathlib.Path(template).read_text(encoding="utf-8")
    for key, value in {"@FONT_REGULAR@": regular, "@FONT_BOLD@": bold, "@FONT_TYPE@": kind,
                       "@DOWNLOAD_SIZES@": json.dumps(sizes)}.items():
        text = text.replace(key, value)
    sys.stdout.write(text)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "glyphs":
        glyphs(sys.argv[2])
    elif len(sys.argv) == 6 and sys.argv[1] == "fill":
        fill(*sys.argv[2:])
    else:
        sys.exit(__doc__)
