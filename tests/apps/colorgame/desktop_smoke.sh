#!/bin/bash
# The desktop mode end to end in a virtual X server.
#   desktop_smoke.sh window COLORGAME WORKDIR   plays some frames in the window; it must exit 0,
#                                               have saved its preferences and written the
#                                               first screen's PNG
#   desktop_smoke.sh fallback COLORGAME WORKDIR a display that is set but cannot be opened: it
#                                               must be announced and the headless autoplay
#                                               play a picture to its snapshot instead, exit 0,
#                                               with its funnel in analytics.log
# The data directory is $XDG_DATA_HOME (fresh each run). Exit 77 (skipped) without xvfb-run.
set -u
if [ "${1:-}" = window ] && ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed"
    exit 77
fi
mode=$1
colorgame=$2
work=$3
unset COLORGAME_DATA_DIR
: "${XDG_DATA_HOME:?the test sets a data directory}"
rm -rf "$XDG_DATA_HOME" "$work"
mkdir -p "$XDG_DATA_HOME" "$work"

fail() {
    echo "FAILED: $*"
    exit 1
}

case "$mode" in
window)
    xvfb-run -a -s "-screen 0 540x960x24" "$colorgame" --frames 300 --screenshots "$work/shots"
    status=$?
    [ "$status" -eq 0 ] || fail "colorgame exited with $status"
    prefs="$XDG_DATA_HOME/colorgame/prefs.json"
    [ -s "$prefs" ] || fail "no preferences saved at $prefs"
    grep -q '"sandbox_port"' "$prefs" || fail "the preferences lack the sandbox port: $(cat "$prefs")"
    compgen -G "$work/shots/01-*.png" >/dev/null || fail "no screenshot of the first screen"
    ;;
fallback)
    # Nothing listens at display 93; SDL is kept to X11 so that no other driver stands in.
    output=$(DISPLAY=:93 SDL_VIDEODRIVER=x11 "$colorgame" 2>&1)
    status=$?
    echo "$output"
    echo "exit status $status"
    grep -q "the window cannot be opened; running the headless autoplay" <<<"$output" ||
        fail "the fallback was not announced"
    grep -q "real-name check: admitted" <<<"$output" || fail "the real-name check was not passed"
    grep -q "snapshot written: " <<<"$output" || fail "no snapshot was written"
    grep -q "^autoplay finished$" <<<"$output" || fail "the autoplay did not finish"
    [ "$status" -eq 0 ] || fail "colorgame exited with $status"
    analytics="$XDG_DATA_HOME/colorgame/analytics.log"
    grep -q '"action":"login_complete"' "$analytics" ||
        fail "the play's funnel is not in $analytics"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "passed"
