#!/usr/bin/env bash
# Drives colorgame-sandbox with curl as an independent client: login, signed requests accepted
# and refused, a rewarded video confirmed twice, withdrawals refused and accepted, and the data
# kept across a restart of the server process.
# usage: curl_client_test.sh <colorgame-sandbox> <assets/sandbox dir>
set -euo pipefail
bin=$1
assets=$2
work=$(mktemp -d)
pid=""
cleanup() {
  if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
head -c 24 /dev/urandom | base64 >"$work/ad.key"
fail() { echo "FAIL: $*" >&2; exit 1; }

start_server() {
  exec 3< <(exec "$bin" --db "$work/sandbox.db" --port 0 --assets "$assets" \
                 --ad-key-file "$work/ad.key" 2>&1)
  pid=$!
  local line
  read -r -t 30 line <&3 || fail "server did not start"
  [[ $line =~ http://127\.0\.0\.1:([0-9]+) ]] || fail "unexpected start line: $line"
  base="http://127.0.0.1:${BASH_REMATCH[1]}"
}
stop_server() {
  kill -TERM "$pid"; wait "$pid" || true; pid=""
  exec 3<&-
}

pkg=com.example.colorgame
header() { grep -i "^$1:" "$work/headers" | head -1 | cut -d' ' -f2- | tr -d '\r' || true; }
code_of() { grep -o '"code":[0-9]*' <<<"$1" | head -1 | cut -d: -f2; }
field() { grep -o "\"$1\":[^,}]*" <<<"$2" | head -1 | cut -d: -f2- | tr -d '"'; }

take_token() {
  local tk; tk=$(header tk)
  if [[ -n $tk ]]; then token=$tk; fi
}

# The signing key from "st": Base64 of seven "_" pieces, piece 2 choosing the order.
take_key() {
  local st decoded kt; st=$(header st)
  [[ -n $st ]] || fail "no st header"
  decoded=$(printf '%s' "$st" | base64 -d)
  IFS=_ read -r -a p <<<"$decoded"
  case ${p[2]} in
    a) kt="${p[0]}${p[1]}${p[3]}${p[4]}${p[5]}${p[6]}" ;;
    b) kt="${p[6]}${p[5]}${p[4]}${p[3]}${p[1]}${p[0]}" ;;
    c) kt="${p[3]}${p[0]}${p[5]}${p[1]}${p[6]}${p[4]}" ;;
    *) fail "bad selector ${p[2]}" ;;
  esac
  key=$(printf '%s' "$kt" | base64 -w0)
}

# signed METHOD PATH SORTED_QUERY [FORM] -- SORTED_QUERY holds the pairs with pn and v, sorted.
signed() {
  local method=$1 path=$2 query=$3 form=${4:-}
  local nc=482913 ts=2147483647 sg
  sg=$(printf '%s' "nonce=$nc&timestamp=$ts&${query}&key=$key" | md5sum | cut -d' ' -f1)
  sg=${sg_override:-$sg}
  local args=(-s -D "$work/headers" -H "ts: $ts" -H "nc: $nc" -H "sg: $sg"
              -H "Authorization: Bearer $token")
  if [[ $method == POST ]]; then
    args+=(-H "Content-Type: application/x-www-form-urlencoded" --data-binary "$form")
  fi
  local body; body=$(curl "${args[@]}" "$base$path?$query")
  take_token
  printf '%s' "$body"
}
q() { local extra=$1; printf '%s' "${extra:+$extra&}pn=$pkg&v=1.0.0"; }

start_server
curl -s -D "$work/headers" -o /dev/null "$base/tuse/res/zh/game.json?t="
[[ -n $(header Date) ]] || fail "configuration without Date header"

body=$(curl -s -D "$work/headers" --data-binary "code=curl_user&examine=false&androidId=0" "$base/login?pn=$pkg&v=1.0.0")
[[ $(code_of "$body") == 6000 ]] || fail "login: $body"
token=$(header tk); take_key

body=$(signed GET /user/info "$(q '')")
[[ $(code_of "$body") == 6000 ]] || fail "signed request refused: $body"
body=$(sg_override=00000000000000000000000000000000 signed GET /user/info "$(q '')")
[[ $(code_of "$body") == 4010 ]] || fail "forged signature accepted: $body"
saved=$token; token=ffffffffffffffffffffffffffffffff
body=$(signed GET /user/info "$(q '')")
[[ $(code_of "$body") == 4011 ]] || fail "unknown token accepted: $body"
token=$saved

# A video watched to the end: the ad network signs the impression that the reward form carries.
video() {
  local body; body=$(curl -s -X POST "$base/adnet/rewarded/impression" --data "unit=s1&ecpm=$1")
  printf 'ecpm=%s&transId=%s&networkName=%s&sign=%s' "$(field ecpm "$body")" \
    "$(field transId "$body")" "$(field networkName "$body")" "$(field sign "$body")"
}
form="$(video 200)&adSlotId=s1&adType=PassLevel"
body=$(signed POST /ecpm/reward/multiple/v2 "$(q '')" "$form")
[[ $(field amount "$body") == 10 ]] || fail "reward: $body"
body=$(signed POST /ecpm/reward/multiple/v2 "$(q '')" "$form")
[[ $(field amount "$body") == 10 ]] || fail "repeated reward: $body"
body=$(signed GET /accountV2/info "$(q '')")
[[ $(field cashWithdrawAvailable "$body") == 0.1* ]] || fail "credited twice: $body"

gear=$(field id "$(signed GET /scene/getUserCurrentRatio "$(q '')")")
body=$(signed GET /accountV2/ecpm/withdraw/all "$(q '')&withdrawCode=$gear")
[[ $(field msg "$body") == once_withdrawable_low_limit ]] || fail "small withdrawal: $body"
signed POST /ecpm/reward/multiple/v2 "$(q '')" "$(video 2000)" >/dev/null
body=$(signed GET /accountV2/ecpm/withdraw/all "$(q '')&withdrawCode=$gear")
[[ $(code_of "$body") == 6000 ]] || fail "withdrawal refused: $body"

record='{"TotalFinishNum":2,"s":"a&b"}'
body=$(signed POST /user/content/update "$(q '')" "content2=$record")
[[ $(code_of "$body") == 6000 ]] || fail "content update: $body"

stop_server
start_server
body=$(signed GET /user/content/infoV2 "$(q '')")
[[ $body == *'"content2":"{\"TotalFinishNum\":2,\"s\":\"a&b\"}"'* ]] || fail "content lost: $body"
body=$(signed GET /accountV2/withdraw/list "page=1&pn=$pkg&size=20&v=1.0.0")
[[ $(field total "$body") == 1 ]] || fail "history lost: $body"
body=$(signed POST /ecpm/reward/multiple/v2 "$(q '')" "$form")
[[ $(field amount "$body") == 10 ]] || fail "replay after restart: $body"
stop_server

"$bin" --db "$work/sandbox.db" --check-ledger >/dev/null || fail "ledger does not match balances"
echo "curl client: all checks passed"
