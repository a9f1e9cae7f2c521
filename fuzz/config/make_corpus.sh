#!/usr/bin/env bash
# Seeds for fuzz_config: the committed ones and the sandbox's game.json.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../.."
out="${1:?usage: make_corpus.sh OUTDIR}"
mkdir -p "$out"
cp "$here"/corpus/* "$out/"
cp "$root/assets/sandbox/game.json" "$out/sandbox_game.json"
echo "corpus: $(ls "$out" | wc -l) files in $out"
