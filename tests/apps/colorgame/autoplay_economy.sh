#!/bin/bash
# The headless autoplay of one picture, run twice as the same player: each run must play the
# economy and end with the local balance equal to the sandbox's ledger; the first takes the
# novice packet, the second logs in as the known player, is not offered it again and keeps the
# balance.
#   autoplay_economy.sh COLORGAME WORKDIR
set -u
colorgame=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
export COLORGAME_DATA_DIR="$work/data"

fail() {
    echo "FAILED: $*"
    exit 1
}

# play RUN: one autoplay into $work/output.RUN; fails on a non-zero exit or no equal balances.
play() {
    local output="$work/output.$1"
    "$colorgame" --headless --autoplay 1 >"$output" 2>&1
    local status=$?
    echo "--- run $1"
    cat "$output"
    [ "$status" -eq 0 ] || fail "run $1: colorgame exited with $status"
    grep -q "economy: balances equal" "$output" || fail "run $1: no equal balances at the end"
}

need() {
    grep -qF "$2" "$work/output.$1" || fail "run $1: no '$2'"
}

play 1
need 1 "login: new player"
need 1 "novice packet (free):"
need 1 "withdrawal history: first record"
play 2
need 2 "login: known player"
need 2 "novice packet: not offered"
# The balance the first run ended with is where the second one starts.
first=$(sed -n 's/.*final ledger balance: \([0-9.]*\) yuan.*/\1/p' "$work/output.1")
[ -n "$first" ] || fail "run 1: no final ledger balance"
need 2 "balance at the start: $first yuan"
echo "passed"
