#!/usr/bin/env bash
# Rebuilds the guide's four clips (softboot/clip1.mp4 ... clip4.mp4) by recording the game
# itself: the headless paint mode paints a sample picture by script and writes a screenshot
# every 1/30 s; ffmpeg marks the finger and encodes 720x1280 H.264 (yuv420p, 30 fps, 3 s).
# Usage: bash assets/guide/make-clips.sh [path/to/colorgame]   (default: build/rt's)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="${1:-$root/build/rt/apps/colorgame/colorgame}"
picture="$root/assets/catalogue/pictures/m001"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export COLORGAME_DATA_DIR="$work/data"

# One screenshot takes a frame (1/60 s); waiting another 1/60 s makes 30 frames a second.
step=0.016667

# A white, half-transparent finger mark.
ffmpeg -loglevel error -y -f lavfi -i "color=c=black@0.0:s=160x160,format=rgba" \
  -vf "geq=r=255:g=255:b=255:a='if(lt(hypot(X-80,Y-80),70),150,if(lt(hypot(X-80,Y-80),78),230,0))'" \
  -frames:v 1 "$work/finger.png"

# record NAME SCRIPT: frames NAME-000.png ... of the picture painted by SCRIPT.
record() {
  "$game" --headless --paint "$picture.jvg" --base "${picture}_di.png" \
    --script "wait 0.5; $2" >/dev/null
}

# encode N MARKS: clipN.mp4 from the frames of clip N; MARKS is ffmpeg overlay chains of the
# finger mark ("x:y:first:last" each, screen pixels, frame numbers).
encode() {
  local n=$1
  shift
  local inputs=(-framerate 30 -i "$work/c$n-%03d.png")
  local graph="[0:v]format=rgba[v0]"
  local i=0
  for mark in "$@"; do
    IFS=: read -r x y first last <<<"$mark"
    inputs+=(-i "$work/finger.png")
    graph+=";[v$i][$((i + 1)):v]overlay=$((x - 80)):$((y - 80)):enable='between(n,$first,$last)'[v$((i + 1))]"
    i=$((i + 1))
  done
  graph+=";[v$i]scale=720:1280:flags=area,format=yuv420p[out]"
  ffmpeg -loglevel error -y "${inputs[@]}" -filter_complex "$graph" -map "[out]" \
    -c:v libx264 -preset slow -crf 30 -profile:v main -movflags +faststart -an \
    "$here/softboot/clip$n.mp4"
}

# 1. A tap on a region of the selected colour paints it.
record 1 "select 7; record $work/c1a 20 $step; touch 720 1250; record $work/c1b 70 $step"
# 2. Two fingers spreading apart zoom in.
record 2 "select 1; record $work/c2a 15 $step; pinch 720 1250 260 900 1.4; record $work/c2b 75 $step"
# 3. Choosing a number in the palette darkens its regions (the mark is where it is chosen).
record 3 "record $work/c3a 20 $step; select 3; record $work/c3b 35 $step; select 5; record $work/c3c 35 $step"
# 4. A long press on an unpainted region jumps to its colour.
record 4 "select 1; record $work/c4a 15 $step; press 720 610 0.8; record $work/c4b 75 $step"

# Each clip's pieces as one numbered run of frames.
for n in 1 2 3 4; do
  i=0
  for f in "$work"/c$n?-*.png; do
    mv "$f" "$(printf '%s/c%d-%03d.png' "$work" "$n" "$i")"
    i=$((i + 1))
  done
done

encode 1 "720:1250:20:28"
encode 2 "460:1250:15:57" "980:1250:15:57"
encode 3 "524:2400:16:24" "904:2400:51:59"
encode 4 "720:610:15:40"
ls -l "$here/softboot"
