#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every unit test; then builds the release build
# with the tests and runs them again, so optimised code links and behaves too.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
jobs=$(bash scripts/build-jobs.sh)
for preset in asan release-tests; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
