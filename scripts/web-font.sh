#!/usr/bin/env bash
# Cuts the CJK font down to the characters the game's shipped texts use, in both languages, so
# the browser page carries a few hundred kilobytes of font instead of tens of megabytes.
# Usage: web-font.sh OUTPUT_DIR  (writes OUTPUT_DIR/game-font.otf and OUTPUT_DIR/characters.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?output folder}
mkdir -p "$out"
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
[ -f "$font" ] || { echo "web-font: $font missing (apt-get install fonts-noto-cjk)" >&2; exit 1; }
# Debian's python, where python3-fonttools is, whatever python3 comes first on the PATH.
py=/usr/bin/python3

# Every character of the content's texts, the English texts and the Chinese literals in the
# sources, plus printable ASCII and the full-width punctuation the texts may compose.
"$py" - "$out/characters.new" <<'PY'
import glob, json, re, sys
chars = set(chr(c) for c in range(0x20, 0x7f))
chars.update("，。！？：；（）《》“”‘’、…—·【】％＋－×÷")
def walk(v):
    if isinstance(v, str):
        chars.update(v)
    elif isinstance(v, dict):
        for k, x in v.items():
            chars.update(k); walk(x)
    elif isinstance(v, list):
        for x in v: walk(x)
for f in sorted(glob.glob("content/*.json") + glob.glob("content/ui/*.json") + glob.glob("content/text/*/*.json")):
    with open(f, encoding="utf-8") as fh:
        walk(json.load(fh))
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
for f in sorted(glob.glob("src/**/*.cpp", recursive=True) + glob.glob("src/**/*.h", recursive=True)):
    with open(f, encoding="utf-8") as fh:
        for m in literal.finditer(fh.read()):
            s = m.group(1)
            if any(ord(c) > 0x7f for c in s):
                chars.update(c for c in s if ord(c) >= 0x20)
chars.discard("\n")
with open(sys.argv[1], "w", encoding="utf-8") as fh:
    fh.write("".join(sorted(chars)))
PY

if [ -f "$out/game-font.otf" ] && cmp -s "$out/characters.new" "$out/characters.txt"; then
  rm "$out/characters.new"
  exit 0
fi
mv "$out/characters.new" "$out/characters.txt"
# Face 2 of the collection is Simplified Chinese (Noto Sans CJK SC).
"$py" -m fontTools.subset "$font" --font-number=2 --text-file="$out/characters.txt" \
  --output-file="$out/game-font.otf" --layout-features='*' --no-hinting --desubroutinize
echo "web-font: $(wc -m <"$out/characters.txt") characters, $(stat -c %s "$out/game-font.otf") bytes"
