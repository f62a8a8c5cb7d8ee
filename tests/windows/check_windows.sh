#!/usr/bin/env bash
# The Windows program under wine, against the native one: one check a run.
#   check_windows.sh CHECK ZUBRO_EXE NATIVE_ZUBRO SCRATCH_DIR
#   prefix    makes the wine prefix (WINEPREFIX) the other checks share
#   perft     --perft 4 prints what the native program prints
#   headless  a key script gives the native transcript, byte for byte but the clock's figures and
#             the banner's line that names the platform
#   uci       the handshake and a search to depth 5 give the native answers but the clock's
#   window    the window opens under Xvfb and wine; Ctrl-C in it ends the program (status 0) and
#             the screenshot then is the native start screen, pixel for pixel but the banner's
#             line that names the platform
set -euo pipefail
check=$1 exe=$2 native=$3 scratch=$4
pixels=$(cd "$(dirname "$0")/../window" && pwd)/window_pixels.py # what a window shows
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko to install
mkdir -p "$scratch"
cd "$scratch"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Standard output as Windows writes it in text mode: each line feed after a carriage return.
unix_lines() { tr -d '\r'; }

# The speed and time figures of the computer's report, which no two runs share.
without_clock() { sed -E 's/Cas=[0-9]+sek,Pozic\/sek=[0-9]+/Cas=*,Pozic\/sek=*/'; }
# A speed is given only once a millisecond has passed, so it is left out of both.
without_uci_clock() { sed -E 's/ nps [0-9]+//; s/ time [0-9]+/ time */'; }
# The native transcript as the Windows program writes it: its banner names Windows.
as_windows() { sed -E '2s/^Port pro Linux: /Port pro Windows: /'; }

check_prefix() {
    wine wineboot --init >/dev/null 2>&1 || fail "wineboot could not make the prefix $WINEPREFIX"
    wineserver --wait
}

check_perft() {
    "$native" --perft 4 >native.txt
    wine "$exe" --perft 4 | unix_lines >windows.txt
    grep -q "Nodes searched: 197281" windows.txt || fail "perft 4: $(tail -n 2 windows.txt)"
    diff native.txt windows.txt || fail "perft 4 differs from the native program's"
}

# A game against the computer at depth 4 and 2, with commands, a take-back and the end; the
# transcript goes through standard output in binary mode, as on Linux. The intro is found on
# Windows' PATH and run: a copy of the program, which refuses the intro's options.
check_headless() {
    printf 'e2e4ZL\nBE\nTI\n2\nd2d4ZU\nSP\nEN\n' >keys
    mkdir -p intro
    cp "$exe" intro/intro.exe
    "$native" --headless <keys >native.txt 2>/dev/null
    WINEPATH="$(winepath -w "$PWD/intro")" wine "$exe" --headless <keys >windows.txt 2>screen.txt ||
        fail "the headless game did not end with status 0"
    grep -q "unknown option /W10" screen.txt || fail "the intro was not run: $(cat screen.txt)"
    grep -q "Pocitac zahral" windows.txt || fail "no move of the computer: $(cat windows.txt)"
    ! grep -q $'\r' windows.txt || fail "the transcript has carriage returns"
    diff <(without_clock <native.txt | as_windows) <(without_clock <windows.txt) ||
        fail "the transcript differs from the native one"
}

# The session stays open until the search has answered, then quits. The engine's lines are read
# as they come (a filter in between would hold them back in its buffer).
uci_session() {
    local line pid
    coproc engine { "$@" --uci 2>&1; }
    pid=$engine_PID # bash forgets it when the engine ends
    printf 'uci\nisready\nposition startpos moves e2e4\ngo depth 5\n' >&"${engine[1]}"
    while IFS= read -r -t 60 line <&"${engine[0]}"; do
        line=${line%$'\r'}
        echo "$line"
        [[ $line == bestmove* ]] && break
    done
    echo quit >&"${engine[1]}"
    exec {engine[1]}>&-
    unix_lines <&"${engine[0]}"
    wait "$pid"
}

check_uci() {
    uci_session "$native" >native.txt
    uci_session wine "$exe" >windows.txt || fail "the UCI session did not end with status 0"
    grep -q "^uciok$" windows.txt && grep -q "^readyok$" windows.txt && grep -q "^info depth 5 " windows.txt &&
        grep -q "^bestmove " windows.txt || fail "UCI: $(cat windows.txt)"
    diff <(without_uci_clock <native.txt) <(without_uci_clock <windows.txt) ||
        fail "the UCI answers differ from the native ones"
}

# Wine's desktop process belongs to the wine server and keeps the display it started with: the
# window waits until the server the other checks used has ended, so that it starts one with
# this display.
check_window() {
    wineserver --wait
    "$native" --headless --screenshot native.png </dev/null >/dev/null 2>&1
    rm -f windows.png display
    # A display number of its own: other programs may have Xvfb servers running.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>/dev/null &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    local window="" status=0
    for _ in $(seq 100); do [ -s display ] && break; sleep 0.1; done
    [ -s display ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat display)"
    wine "$exe" --screenshot "$(winepath -w "$PWD/windows.png")" >output.txt 2>&1 &
    local program=$!
    for _ in $(seq 300); do
        window=$(xdotool search --name '^ZUBRO 0.5$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window: $(cat output.txt)"
    # Ctrl-C once the window shows the start screen: the picture the screenshot is to hold.
    local deadline=$((SECONDS + 120))
    until python3 "$pixels" "$window" --shows native.png; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window never showed the native start screen"
        sleep 0.2
    done
    xdotool windowfocus --sync "$window" key --window "$window" ctrl+c
    wait "$program" || status=$?
    [ "$status" -eq 0 ] || fail "the window's Ctrl-C ended the program with status $status"
    [ -s windows.png ] || fail "no screenshot: $(cat output.txt)"
    python3 - native.png windows.png <<'PYTHON' || fail "the window's start screen differs from the native one"
# The two screenshots' pixels, decoded, are the same but on the banner's second line (y 210 to
# 219), which names the platform; there each has its line drawn (dark grey, index 8).
import struct, sys, zlib
def pixels(name):
    data = open(name, 'rb').read()
    at, idat, width, height = 8, b'', 0, 0
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert (depth, colour) == (8, 3), name
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            a = line[x - 1] if x else 0
            b, c = previous[x], previous[x - 1] if x else 0
            p = a + b - c
            paeth = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
            line[x] = (line[x] + [0, a, b, (a + b) // 2, paeth][kind]) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows
native, windows = pixels(sys.argv[1]), pixels(sys.argv[2])
assert len(native) == len(windows) == 480
banner = range(210, 220)
differing = [y for y in range(480) if y not in banner and native[y] != windows[y]]
assert not differing, f'rows {differing[:5]} differ'
assert all(any(8 in rows[y] for y in banner) for rows in (native, windows)), 'no banner line'
PYTHON
    wineserver --wait # wine's own processes leave the display before it goes
}

"check_$check"
echo "$check: passed"
