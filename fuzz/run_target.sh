#!/usr/bin/env bash
# Runs one fuzz target of the fuzz preset's build for a number of minutes, niced, in one
# process, on a working corpus seeded from the target's make_corpus.sh. A crash is kept under
# build/fuzz/artifacts/<name>/ and the target is started again for the time that is left
# (at most a few times), so one finding does not end the run. Prints every run's final stats
# and the total of inputs run.
#   fuzz/run_target.sh NAME MINUTES [extra libFuzzer flags...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="${1:?usage: run_target.sh NAME MINUTES [flags...]}"
minutes="${2:?usage: run_target.sh NAME MINUTES [flags...]}"
shift 2
build="$root/build/fuzz"
binary="$build/fuzz/$name/fuzz_$name"
corpus="$build/corpus/$name"
artifacts="$build/artifacts/$name"
mkdir -p "$corpus" "$artifacts"
if [[ -z "$(ls -A "$corpus")" ]]; then
  bash "$root/fuzz/$name/make_corpus.sh" "$corpus"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
end=$(($(date +%s) + minutes * 60))
total=0
for attempt in 1 2 3 4 5 6; do
  left=$((end - $(date +%s)))
  ((left > 5)) || break
  log="$build/artifacts/$name.run$attempt.log"
  status=0
  nice -n 10 "$binary" -max_total_time="$left" -print_final_stats=1 -timeout=30 \
    -artifact_prefix="$artifacts/" "$@" "$corpus" >"$log" 2>&1 || status=$?
  units=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
  if [[ -z "$units" ]]; then  # a crash ends the run before the stats: take the last #N line
    units=$(grep -ao '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
  fi
  total=$((total + ${units:-0}))
  echo "run $attempt: exit $status, ${units:-0} inputs, log $log"
  ((status == 0)) && break
done
echo "$name: $total inputs in $minutes minutes; artifacts: $(ls "$artifacts" | wc -l)"
