#!/bin/bash
# The headless autoplay told to stop by SIGTERM once the player has logged in: it must save
# the user record into its data directory, shut down in order and exit 0.
#   autoplay_signal.sh COLORGAME WORKDIR
set -u
colorgame=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
export COLORGAME_DATA_DIR="$work/data"
output="$work/output"

fail() {
    echo "FAILED: $*"
    [ -f "$output" ] && cat "$output"
    exit 1
}

"$colorgame" --headless --autoplay 1 >"$output" 2>&1 &
pid=$!

# Polls for the login's step line; gives up after 120 s.
for _ in $(seq 1200); do
    grep -q "login complete" "$output" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
grep -q "login complete" "$output" || { kill -KILL "$pid" 2>/dev/null; fail "no login"; }
kill -TERM "$pid"
wait "$pid"
status=$?
cat "$output"
[ "$status" -eq 0 ] || fail "colorgame exited with $status after SIGTERM"
grep -q "stopped by a signal: saving and shutting down" "$output" ||
    fail "the stop was not announced"
record="$COLORGAME_DATA_DIR/gamedb/db_userdata.dat"
[ -s "$record" ] || fail "no user record at $record: $(ls -R "$COLORGAME_DATA_DIR")"
echo "passed"
