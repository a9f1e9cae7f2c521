#!/usr/bin/env bash
# Seeds for fuzz_image: tiny PNGs of every colour type and JPEGs of the usual samplings, made
# with ffmpeg from its test pattern. The committed corpus in fuzz/image/corpus is this
# script's output.
set -euo pipefail
out="${1:?usage: make_corpus.sh OUTDIR}"
mkdir -p "$out"
make() {  # name, pixel format, size
  ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=$3:rate=1" -frames:v 1 -pix_fmt "$2" "$out/$1"
}
make rgb24.png rgb24 16x12
make rgba.png rgba 9x7
make gray.png gray 8x8
make graya.png ya8 5x9
make pal8.png pal8 12x6
make gray16.png gray16be 4x4
make rgb48.png rgb48be 3x5
make monob.png monob 16x2
make yuv420.jpg yuvj420p 16x16
make yuv444.jpg yuvj444p 9x9
make yuv422.jpg yuvj422p 24x8
make gray.jpg gray 8x16
echo "corpus: $(ls "$out" | wc -l) files in $out"
