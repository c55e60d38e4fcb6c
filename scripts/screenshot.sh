#!/usr/bin/env bash
# Usage: scripts/screenshot.sh SONG SECONDS OUT.png [SECONDS OUT.png ...]
#
# Plays SONG in Zelvio and saves the screen as a PNG file SECONDS after the program starts
# (more SECONDS OUT.png pairs: more shots of the same run). Without a display ($DISPLAY empty)
# the program runs on its own Xvfb server. Zelvio runs with a fresh program folder holding
# the screenshot settings below (English, 3 lyric rows of "DejaVu Sans" 24 pt, sung text
# magenta, unsung text navy, background light yellow), so nothing of the user's own settings,
# song library or running copy takes part. Everything the script starts is ended on exit.
#
# The programs come from build/bin (`make build`); ZELVIO_BIN names another folder.
set -euo pipefail

fail() {
    echo "screenshot: $*" >&2
    exit 1
}

[ $# -ge 3 ] && [ $(($# % 2)) -eq 1 ] || fail "usage: $0 SONG SECONDS OUT.png [SECONDS OUT.png ...]"
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${ZELVIO_BIN:-$root/build/bin}
for program in zelvio screengrab; do
    [ -x "$bin/$program" ] || fail "$bin/$program is missing: run 'make build' first"
done
[ -f "$1" ] || fail "no song file $1"
song=$(realpath "$1")
shift
shots=()
while [ $# -gt 0 ]; do
    [[ $1 =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "SECONDS must be a number of seconds: $1"
    out_dir=$(dirname "$2")
    [ -d "$out_dir" ] || fail "no folder $out_dir for $2"
    shots+=("$1" "$(realpath "$out_dir")/$(basename "$2")")
    shift 2
done

# Windows colour values &H00BBGGRR, chosen to show nowhere else on the screen.
readonly SUNG=$((0xE600E6))   # magenta, RGB 230 0 230
readonly UNSUNG=$((0x6E0000)) # navy, RGB 0 0 110
readonly BACK=$((0xE0FFFF))   # light yellow, RGB 255 255 224

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvio-shot.XXXXXX")
xvfb_pid=""
zelvio_pid=""
grab_pid=""
cleanup() {
    local pid
    for pid in "$grab_pid" "$zelvio_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The display: the caller's, or an Xvfb server on the first free display number.
if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || fail "Xvfb is missing (package xvfb: make deps)"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 200); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display number within 20 s"
    DISPLAY=":$(head -n 1 "$work/display")"
fi
export DISPLAY

# The program folder with the settings, and private user folders: the single-instance
# socket lives in XDG_RUNTIME_DIR, so a copy of Zelvio the user runs is never handed the song.
home="$work/home"
mkdir -p "$home" "$work/data" "$work/config"
mkdir -m 700 "$work/runtime"
cat >"$home/ZELVIO.INI" <<EOF
[SETUP]
Language=0
RegistryUpdate=0
[LOAD]
MIDIDEVICE=-1
[OPTIONS]
RealTime=0
CallBack=0
TimerAccuracy=10
MarkersVisible=1
karaokeVertical=0
VideoAlternate=0
VideoFullScreen=0
LineBreakTime=1000
CompleteReformat=0
WordBoxSyllables=-1
MetaSyllables=-1
EntireLine=0
ContinuedLine=-1
MelodySet=0
DefaultLyric=0
FilterLyrics=0
KaraokeRows=3
KaraokeFont=DejaVu Sans
KaraokeFontSize=24
KaraokeForeColor=$UNSUNG
KaraokePlayColor=$SUNG
KaraokeBackColor=$BACK
KaraokeBackPicture=
KaraokeCenteredH=-1
KaraokeCenteredV=-1
KaraokeStretched=0
KaraokeDesktop=
KaraokeEnlarged=0
ResetStart=-1
TurboStart=-1
SkipData=-1
TempoChange=0
KeyChange=0
[CHORUS]
On=-1
Emulator=-1
EOF

env QT_QPA_PLATFORM=xcb ZELVIO_HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    "$bin/zelvio" "$song" >"$work/zelvio.log" 2>&1 &
zelvio_pid=$!

# In the background, so that a signal ends the wait at once and the trap cleans up.
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" "$bin/screengrab" "${shots[@]}" &
grab_pid=$!
status=0
wait "$grab_pid" || status=$?
grab_pid=""
if ! kill -0 "$zelvio_pid" 2>/dev/null; then
    cat "$work/zelvio.log" >&2
    fail "zelvio ended before the last shot"
fi
[ "$status" -eq 0 ] || fail "the screen could not be saved"
