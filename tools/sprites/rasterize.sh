#!/bin/sh
# Rasterises the gameplay scene's SVG pictures into assets/Sprites/Gameplay.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/Sprites/Gameplay"
mkdir -p "$out"
for svg in "$here"/gameplay/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert "$svg" -o "$out/$name.png"
done
