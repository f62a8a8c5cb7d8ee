#!/usr/bin/env bash
# The Windows program under wine, against the native one: one check a run.
#   check_windows.sh CHECK ZUBRO_EXE NATIVE_ZUBRO SCRATCH_DIR
#   prefix    makes the wine prefix (WINEPREFIX) the other checks share
#   perft     --perft 4 prints what the native program prints
#   headless  a key script gives the native transcript, byte for byte but the clock's figures and
#             the banner's line that names the platform
#   resume    a game kept with --resume and taken up again goes on as the native unbroken game
#   program   a program of the GUI subsystem (no console of its own), with an icon, version
#             information and a manifest among its resources
#   files     a game record into a folder named with letters beyond ASCII (hra řešení) is
#             written, the same bytes as the native one's, and --help through a pipe
#   uci       the handshake and a search to depth 5 give the native answers but the clock's
#   window    the window opens under Xvfb and wine; Ctrl-C in it ends the program (status 0) and
#             the screenshot then is the native start screen, pixel for pixel but the banner's
#             line that names the platform
set -euo pipefail
check=$1 exe=$2 native=$3 scratch=$4
pixels=$(cd "$(dirname "$0")/../window" && pwd)/window_pixels.py # what a window shows
# The rows of the banner's second line, which names the platform: there the Windows program's
# screen differs from the native one.
port_line="210 220"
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

# The subsystem and the resource types of the program's headers: 3 an icon, 14 its group, 16
# the version information, 24 the manifest.
check_program() {
    local headers
    headers=$(x86_64-w64-mingw32-objdump -p "$exe")
    grep -q "^Subsystem.*(Windows GUI)" <<<"$headers" || fail "not a GUI program: $(grep Subsystem <<<"$headers")"
    grep -q "Resource Directory \[.rsrc\]" <<<"$headers" || fail "no resource directory"
    for type in 0x000003 0x00000e 0x000010 0x000018; do
        grep -q "^0[0-9a-f]*   Entry: ID: $type," <<<"$headers" || fail "no resource of type $type"
    done
    grep -q "PerMonitorV2" "$exe" && grep -q "<activeCodePage[^>]*>UTF-8" "$exe" ||
        fail "the manifest declares no per-monitor DPI awareness or UTF-8 code page"
}

# The keys of two players' game, the game and the record the native program makes of them.
check_files() {
    local folder="hra řešení" keys='MZ\ne2e4e7e5g1f3EN\n'
    rm -rf "$folder" native.pgn
    mkdir "$folder"
    printf "$keys" | "$native" --headless --pgn native.pgn >/dev/null 2>&1
    printf "$keys" | wine "$exe" --headless --pgn "$(winepath -w "$PWD/$folder/p.pgn")" \
        >/dev/null 2>screen.txt || fail "the game with a record ended with status $?: $(cat screen.txt)"
    [ -s "$folder/p.pgn" ] || fail "no record in $folder: $(cat screen.txt)"
    diff <(grep -v '^\[Date' native.pgn) <(grep -v '^\[Date' "$folder/p.pgn") ||
        fail "the record differs from the native one"
    wine "$exe" --help </dev/null | unix_lines | diff - <("$native" --help) ||
        fail "--help through a pipe differs from the native one"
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

# A game left after e2e4 and taken up again: from the first prompt on, the lines of the native
# game played unbroken; a file that is no saved game is refused and left as it was.
check_resume() {
    rm -f game.sav
    printf 'e2e4' | wine "$exe" --headless --resume game.sav >first.txt 2>/dev/null ||
        fail "the first run with --resume did not end with status 0"
    [ -s game.sav ] || fail "no saved game"
    printf 'BE\nd2d4' | wine "$exe" --headless --resume game.sav >resumed.txt 2>/dev/null ||
        fail "the run going on with the game did not end with status 0"
    printf 'e2e4BE\nd2d4' | "$native" --headless >native.txt 2>/dev/null
    from_prompt() { sed -n '/^Zadej tah:BE/,$p' | without_clock; }
    [ -n "$(from_prompt <resumed.txt)" ] || fail "the game did not go on: $(cat resumed.txt)"
    diff <(from_prompt <native.txt) <(from_prompt <resumed.txt) ||
        fail "the game taken up again differs from the native unbroken one"
    head -c 100 game.sav >cut.sav
    cp cut.sav cut_before.sav
    local status=0
    wine "$exe" --headless --resume cut.sav </dev/null >/dev/null 2>refused.txt || status=$?
    [ "$status" -eq 2 ] || fail "a cut save ended with status $status: $(cat refused.txt)"
    grep -q "cannot resume the game from cut.sav: it is cut short" refused.txt ||
        fail "the refusal: $(cat refused.txt)"
    cmp -s cut.sav cut_before.sav || fail "the refused save was changed"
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
    until python3 "$pixels" "$window" --shows native.png $port_line; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the window never showed the native start screen"
        sleep 0.2
    done
    xdotool windowfocus --sync "$window" key --window "$window" ctrl+c
    wait "$program" || status=$?
    [ "$status" -eq 0 ] || fail "the window's Ctrl-C ended the program with status $status"
    [ -s windows.png ] || fail "no screenshot: $(cat output.txt)"
    python3 - "$(dirname "$pixels")" native.png windows.png $port_line <<'PYTHON' ||
# The two screenshots are the same picture but on the banner's line that names the platform;
# there each has a line drawn (the banner's dark grey).
import sys
sys.path.insert(0, sys.argv[1])
from window_pixels import png_picture
native, windows = png_picture(sys.argv[2]), png_picture(sys.argv[3])
PORT_LINE = range(int(sys.argv[4]), int(sys.argv[5]))
assert native[:2] == windows[:2] == (640, 480)
differing = [y for y in range(480) if y not in PORT_LINE and native[2][y] != windows[2][y]]
assert not differing, f'rows {differing[:5]} differ'
assert all(any(0x555555 in picture[2][y] for y in PORT_LINE) for picture in (native, windows))
PYTHON
        fail "the window's start screen differs from the native one"
    wineserver --wait # wine's own processes leave the display before it goes
}

"check_$check"
echo "$check: passed"
