#!/usr/bin/env bash
# Seeds for fuzz_picture: the committed ones (the smallest picture, its payload, crash inputs),
# the catalogue's picture files, and their payloads behind "PAYL".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:?usage: make_corpus.sh OUTDIR}"
mkdir -p "$out"
cp "$root"/fuzz/picture/corpus/* "$out/"
for f in "$root"/assets/catalogue/pictures/*.jvg; do
  cp "$f" "$out/"
done
python3 - "$root/assets/catalogue/pictures" "$out" <<'PY'
import lzma, os, sys
src, out = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(src)):
    if name.endswith(".jvg"):
        payload = lzma.decompress(open(os.path.join(src, name), "rb").read(), format=lzma.FORMAT_ALONE)
        if len(payload) < 200000:  # small seeds mutate faster
            open(os.path.join(out, "payload_" + name), "wb").write(b"PAYL" + payload)
PY
echo "corpus: $(ls "$out" | wc -l) files in $out"
