#!/usr/bin/env bash
# Writes the small seed files of the image loader fuzz target (needs
# ImageMagick). Each seed is one byte choosing the file name, then the image.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/fuzz/corpus/image_loader_fuzz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# byte values: index into the fuzz target's list of names
seed() { # name selector source
  printf "\\x$(printf %02x "$2")" >"$out/$1"
  cat "$3" >>"$out/$1"
}
convert -size 6x4 gradient:red-blue -alpha set -channel A -evaluate set 60% "$work/a.png"
convert "$work/a.png" -type TrueColor BMP3:"$work/a.bmp"
convert -size 6x4 gradient:red-blue "$work/g.png"
convert "$work/g.png" -colors 16 -type Palette BMP3:"$work/p.bmp"
convert "$work/g.png" -colors 16 -type Palette -compress RLE BMP3:"$work/r.bmp"
convert "$work/a.png" -compress RLE "$work/a.tga"
convert "$work/a.png" -alpha off "$work/a.pcx"
convert "$work/a.png" -alpha off -quality 90 "$work/a.jpg"
convert "$work/a.png" -alpha off -compress none "$work/a.ppm"
convert "$work/a.png" -alpha off "$work/a.pgm"
seed png.bin 5 "$work/a.png"
seed bmp.bin 0 "$work/a.bmp"
seed palette.bin 0 "$work/p.bmp"
seed bmp_rle8.bin 0 "$work/r.bmp"
seed tga_rle.bin 3 "$work/a.tga"
seed pcx.bin 4 "$work/a.pcx"
seed jpg.bin 1 "$work/a.jpg"
seed jpeg_by_content.bin 2 "$work/a.jpg"
seed ppm.bin 7 "$work/a.ppm"
seed pgm.bin 8 "$work/a.pgm"
seed png_named_bmp.bin 0 "$work/a.png"
