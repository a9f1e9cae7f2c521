#!/bin/bash
# The headless template gallery, run whole.
#   gallery_check.sh all COLORGAME UIDIR WORK     every template of UIDIR builds: exit 0 and a
#                                                 PNG for each
#   gallery_check.sh broken COLORGAME UIDIR WORK  a copy of UIDIR with one template of an
#                                                 unknown widget kind: the run names it and its
#                                                 error, exits non-zero, and still draws the rest
set -u
mode=$1
colorgame=$2
uidir=$3
work=$4
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAILED: $*"
    exit 1
}

templates() {
    for file in "$1"/*.json; do
        name=$(basename "$file" .json)
        [ "$name" = palette ] || echo "$name"
    done
}

case "$mode" in
all)
    "$colorgame" --headless --gallery "$work/out" 2>"$work/stderr"
    status=$?
    cat "$work/stderr"
    [ "$status" -eq 0 ] || fail "the gallery exited with $status"
    for name in $(templates "$uidir"); do
        [ -s "$work/out/$name.png" ] || fail "no PNG of $name"
    done
    ;;
broken)
    cp -r "$uidir" "$work/ui"
    cat >"$work/ui/BrokenPanel.json" <<'JSON'
{"name": "BrokenPanel",
 "root": {"name": "BrokenPanel", "rect": {"anchor": "stretch"},
          "children": [{"name": "Odd", "widgets": [{"kind": "NoSuchWidget"}]}]}}
JSON
    "$colorgame" --headless --gallery "$work/out" --templates "$work/ui" 2>"$work/stderr"
    status=$?
    cat "$work/stderr"
    [ "$status" -ne 0 ] || fail "the gallery exited 0 with a broken template"
    grep -q "BrokenPanel.*unknown widget kind \"NoSuchWidget\"" "$work/stderr" ||
        fail "the broken template and its error were not named"
    [ -s "$work/out/UiMainPanel.png" ] || fail "the good templates were not drawn"
    [ ! -e "$work/out/BrokenPanel.png" ] || fail "the broken template has a PNG"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "passed"
