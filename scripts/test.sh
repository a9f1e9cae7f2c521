#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every unit test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
# One compiler per core, but no more than memory allows: a sanitizer build's compiler takes
# up to about 1.5 GB.
memKb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( memKb / 1500000 ))
if (( jobs < 1 )); then jobs=1; fi
if (( jobs > $(nproc) )); then jobs=$(nproc); fi
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
