#!/usr/bin/env bash
# Cuts the shipped CJK face down to the characters the localisation table uses (plus kana and
# CJK punctuation): the full collection is some 20 MB. Run again after adding Chinese,
# Japanese or Korean texts; the text tests name any character the shipped faces lack.
# Needs fonts-noto-cjk and libharfbuzz-bin (scripts/install-deps).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
source_face=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
out="$root/assets/Fonts/NotoSansCJK-Subset.otf"
text="$(mktemp)"
trap 'rm -f "$text"' EXIT
# Every character of the table; the subsetter keeps only those the face has.
cat "$root/assets/Localization.csv" > "$text"
hb-subset --face-index=0 --text-file="$text" \
  --unicodes+=3000-303F,3040-309F,30A0-30FF,FF00-FFEF \
  --layout-features='*' --output-file="$out" "$source_face"
echo "subset-cjk: wrote $out ($(stat -c %s "$out") bytes)"
