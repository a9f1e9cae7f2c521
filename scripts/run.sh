#!/usr/bin/env bash
# Sets up, builds (release) and runs the game's main job.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
jobs=$(bash scripts/build-jobs.sh)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
exec "$root/build/release/apps/colorgame/colorgame" "$@"
