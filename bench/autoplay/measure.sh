#!/usr/bin/env bash
# CPU time, wall time and peak resident memory of the headless autoplay, and its resident
# memory as pictures 5, 10 and 20 finish, for one or more colorgame programs run one after the
# other on the same machine. Each run is a fresh player in a data directory of its own. With
# two or more programs, the figures of each after the first are also given as ratios against
# the first (put the reference build first).
# usage: bench/autoplay/measure.sh PICTURES COLORGAME [COLORGAME...]
# Use release builds; the machine's load shows in the wall time.
set -euo pipefail
pictures=$1
shift
[[ $# -ge 1 ]] || { echo "usage: $0 PICTURES COLORGAME [COLORGAME...]"; exit 2; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (the time package)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one program; prints "cpu wall peakKiB rss5 rss10 rss20" (rss in KiB, - when not reached).
measure() {
  local bin=$1 tag=$2
  local data="$work/data-$tag" out="$work/out-$tag" times="$work/time-$tag"
  mkdir -p "$data"
  mkfifo "$work/fifo-$tag"
  COLORGAME_DATA_DIR="$data" /usr/bin/time -v -o "$times" \
    "$bin" --headless --autoplay "$pictures" >"$work/fifo-$tag" 2>&1 &
  local timer=$!
  local rss5=- rss10=- rss20=-
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$out"
    if [[ $line =~ picture\ ([0-9]+):\ finished ]]; then
      local n=${BASH_REMATCH[1]} rss=-
      local game
      game=$(pgrep -P "$timer" -n 2>/dev/null || true)
      if [[ -n $game && -r /proc/$game/status ]]; then
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game/status")
      fi
      case $n in
        5) rss5=$rss ;;
        10) rss10=$rss ;;
        20) rss20=$rss ;;
      esac
    fi
  done <"$work/fifo-$tag"
  local status=0
  wait "$timer" || status=$?
  if [[ $status -ne 0 ]] || ! grep -q "autoplay finished" "$out"; then
    echo "$bin: the autoplay failed (exit $status); its output:" >&2
    tail -20 "$out" >&2
    exit 1
  fi
  local user sys wall peak
  user=$(awk -F': ' '/User time/ { print $2 }' "$times")
  sys=$(awk -F': ' '/System time/ { print $2 }' "$times")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$times" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; print s }')
  peak=$(awk -F': ' '/Maximum resident/ { print $2 }' "$times")
  local game
  game=$(grep -o '^\[ *[0-9.]* s\]' "$out" | tail -1 | tr -d '[] s')
  echo "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }') $wall $peak $rss5 $rss10 $rss20 $game"
}

ratio() {
  if [[ $1 == - || $2 == - ]]; then echo -; else awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; fi
}
mib() {
  if [[ $1 == - ]]; then echo -; else awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; fi
}

echo "headless autoplay, $pictures picture(s); CPU = user + system seconds, RSS in MiB"
printf '%-60s %8s %8s %8s %8s %8s %8s %8s\n' program cpu_s wall_s game_s peak_MiB rss@5 rss@10 rss@20
first=()
index=0
for bin in "$@"; do
  read -r cpu wall peak rss5 rss10 rss20 game < <(measure "$bin" "$index")
  printf '%-60s %8s %8s %8s %8s %8s %8s %8s\n' "$bin" "$cpu" "$wall" "$game" "$(mib "$peak")" \
    "$(mib "$rss5")" "$(mib "$rss10")" "$(mib "$rss20")"
  if [[ $index -eq 0 ]]; then
    first=("$cpu" "$wall" "$peak" "$rss5" "$rss10" "$rss20")
  else
    printf '%-60s %8s %8s %8s %8s %8s %8s %8s\n' "  ratio to the first" \
      "$(ratio "$cpu" "${first[0]}")" "$(ratio "$wall" "${first[1]}")" "" \
      "$(ratio "$peak" "${first[2]}")" "$(ratio "$rss5" "${first[3]}")" \
      "$(ratio "$rss10" "${first[4]}")" "$(ratio "$rss20" "${first[5]}")"
  fi
  index=$((index + 1))
done
