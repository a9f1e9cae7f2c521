#!/usr/bin/env bash
# Seeds for fuzz_svg: the committed ones and the small sprite sources of the atlases.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
out="${1:?usage: make_corpus.sh OUTDIR}"
mkdir -p "$out"
cp "$here"/corpus/* "$out/"
for f in "$root"/assets/atlas/*/*.svg; do
  if (($(stat -c %s "$f") <= 4096)); then
    cp "$f" "$out/atlas_$(basename "$(dirname "$f")")_$(basename "$f")"
  fi
done
echo "corpus: $(ls "$out" | wc -l) files in $out"
