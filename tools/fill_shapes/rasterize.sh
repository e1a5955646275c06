#!/bin/sh
# Rasterises the fill steps' shape pictures into assets/Textures/Fill: alpha marks the area to
# fill and the grey level sets the height of the icing there. Each picture is drawn at one
# texel per paint-texture texel (1024 span the whole work area), centred on the cake.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/Textures/Fill"
mkdir -p "$out"
for svg in "$here"/svg/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert "$svg" -o "$out/$name.png"
done
# The paint rig's brush disc and white sheet (one rig unit at 100 texels per unit).
for svg in "$here"/rig/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert "$svg" -o "$out/Rig$name.png"
done
