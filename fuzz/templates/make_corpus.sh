#!/usr/bin/env bash
# Seeds for fuzz_templates: the committed ones and every panel template of the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
out="${1:?usage: make_corpus.sh OUTDIR}"
mkdir -p "$out"
cp "$here"/corpus/* "$out/"
for f in "$root"/assets/ui/*.json; do
  [[ "$(basename "$f")" == palette.json ]] || cp "$f" "$out/"
done
echo "corpus: $(ls "$out" | wc -l) files in $out"
