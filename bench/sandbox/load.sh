#!/usr/bin/env bash
# Load test of the sandbox backend on loopback: CONNECTIONS concurrent clients for DURATION
# against the reward and content endpoints, then the ledger is checked against the balances.
# usage: bench/sandbox/load.sh <colorgame-sandbox> [connections=200] [duration=30s] [threads=4]
# Use a release build of the program for meaningful figures.
set -euo pipefail
bin=$1
connections=${2:-200}
duration=${3:-30s}
wrk_threads=${4:-4}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work=$(mktemp -d)
pid=""
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
command -v wrk >/dev/null || { echo "wrk is needed (scripts/packages.txt)"; exit 1; }

exec 3< <(exec "$bin" --db "$work/load.db" --port 0 --threads $((connections + 16)) --rotate 0 \
  --economy "$here/load_economy.json" --catalogue "$root/assets/catalogue" 2>&1)
pid=$!
read -r -t 30 line <&3 || { echo "server did not start"; exit 1; }
[[ $line =~ http://127\.0\.0\.1:([0-9]+) ]] || { echo "unexpected: $line"; exit 1; }
base="http://127.0.0.1:${BASH_REMATCH[1]}"
echo "$line"

pkg=com.example.colorgame
query="pn=$pkg&v=1.0.0"
project=$(grep -o '"projectId": *"[0-9]*"' "$root/assets/settings.json" | grep -o '[0-9]\{5,\}')
{
  echo "return {"
  for i in $(seq 1 16); do
    curl -s -D "$work/h" -o /dev/null --data-binary "code=load_user_$i" "$base/login?$query"
    token=$(grep -i '^tk:' "$work/h" | cut -d' ' -f2 | tr -d '\r')
    st=$(grep -i '^st:' "$work/h" | cut -d' ' -f2 | tr -d '\r')
    IFS=_ read -r -a p <<<"$(printf '%s' "$st" | base64 -d)"
    case ${p[2]} in
      a) kt="${p[0]}${p[1]}${p[3]}${p[4]}${p[5]}${p[6]}" ;;
      b) kt="${p[6]}${p[5]}${p[4]}${p[3]}${p[1]}${p[0]}" ;;
      c) kt="${p[3]}${p[0]}${p[5]}${p[1]}${p[6]}${p[4]}" ;;
    esac
    key=$(printf '%s' "$kt" | base64 -w0)
    nc=$((100000 + i))
    sg=$(printf '%s' "nonce=$nc&timestamp=2147483647&$query&key=$key" | md5sum | cut -d' ' -f1)
    echo "  {token=\"$token\", nc=\"$nc\", sg=\"$sg\", query=\"$query\"},"
  done
  echo "  projectId=\"$project\""
  echo "}"
} > "$work/users.lua"

SANDBOX_LOAD_USERS="$work/users.lua" wrk -t"$wrk_threads" -c"$connections" -d"$duration" \
  --timeout 10s -s "$here/load.lua" "$base"

kill -TERM "$pid"; wait "$pid" || true; pid=""
"$bin" --db "$work/load.db" --check-ledger
