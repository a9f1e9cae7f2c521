#!/usr/bin/env bash
# Prints how many compile jobs to run: one per core, but no more than memory allows (a
# sanitizer build's compiler takes up to about 1.5 GB).
set -euo pipefail
memKb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo)
jobs=$(( memKb / 1500000 ))
if (( jobs < 1 )); then jobs=1; fi
if (( jobs > $(nproc) )); then jobs=$(nproc); fi
echo "$jobs"
