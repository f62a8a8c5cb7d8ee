#!/usr/bin/env python3
"""Every way out keeps the game: runs of two-player games into one record, each ended at a random
moment by one of the signals that count as Ctrl-C (SIGINT, SIGTERM, SIGHUP, SIGQUIT), and, under
a virtual X display with a window manager (Xvfb, openbox), windows destroyed from outside
(xdotool windowclose) and displays lost (the X server ended). After each end: the status, whether
the program ended within 10 s, and whether the game in progress is in the record; the record is
read back by pgn-extract at the end.
   tools/fault_runs/ways_out.py [PROGRAM] [RUNS]"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

from common import PLAIN_ENV, program, read_back

RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 40
SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
# Moves shuffled to and fro, each typed as it comes: the game in progress grows all the while.
SHUFFLE = 'g1f3g8f6f3g1f6g8'
END_WITHIN_S = 10


def ended(game):
    """The exit status, or None when the program did not end in time (it is killed then)."""
    try:
        return game.wait(timeout=END_WITHIN_S)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        return None


def tally(results, what, status, written):
    counts = results.setdefault(what, {'runs': 0, 'status 0': 0, 'hung': 0, 'written': 0})
    counts['runs'] += 1
    counts['status 0'] += status == 0
    counts['hung'] += status is None
    counts['written'] += written


def games_in(pgn):
    if not os.path.exists(pgn):
        return 0
    with open(pgn, encoding='latin-1') as f:
        return f.read().count('[Event ')


def signal_runs(base, results):
    pgn = os.path.join(base, 'signals.pgn')
    for _ in range(RUNS):
        sig = random.choice(SIGNALS)
        before = games_in(pgn)
        game = subprocess.Popen([program(), '--headless', '--pgn', pgn], stdin=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                env=PLAIN_ENV)
        game.stdin.write(('MZ\ne2e4' + SHUFFLE * 50).encode())
        game.stdin.flush()
        time.sleep(random.uniform(0.05, 0.3))
        game.send_signal(sig)
        status = ended(game)
        game.stdin.close()
        tally(results, signal.Signals(sig).name, status, games_in(pgn) == before + 1)
    return pgn


def start_display(work):
    """Xvfb on a free display with openbox managing it; (environment, Xvfb, openbox)."""
    read_end, write_end = os.pipe() # Xvfb writes the display's number there
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0',
                             '1280x1024x24', '-nolisten', 'tcp'], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    env = dict(PLAIN_ENV, DISPLAY=':' + number, SDL_RENDER_DRIVER='software')
    up = os.path.join(work, 'wm_up')
    wm = subprocess.Popen(['openbox', '--startup', f'sh -c "echo up >{up}"'], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(up) and os.path.getsize(up) > 0:
            break
        time.sleep(0.1)
    return env, xvfb, wm


def window_runs(base, results):
    pgn = os.path.join(base, 'window.pgn')
    for run in range(RUNS):
        how = random.choice(['destroyed', 'display lost'])
        work = tempfile.mkdtemp(dir=base)
        env, xvfb, wm = start_display(work)
        before = games_in(pgn)
        transcript = os.path.join(work, 'transcript')
        game = subprocess.Popen([program(), '--pgn', pgn, '--transcript', transcript],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        window = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--name',
                                 '^ZUBRO'], env=env, capture_output=True,
                                text=True).stdout.split()[0]
        # A move for each side, then the computer's reply searched deep: the window goes away
        # at the prompt or in the middle of the search.
        for keys in ['MZ', 'Return', 'e2e4', 'e7e5', 'MZ', 'Return', 'TI', 'Return', '8',
                     'Return', 'g1f3']:
            if keys == 'Return':
                subprocess.run(['xdotool', 'key', '--window', window, 'Return'], env=env)
            else:
                subprocess.run(['xdotool', 'type', '--window', window, keys], env=env)
        time.sleep(random.uniform(0, 1.5))
        if how == 'destroyed':
            subprocess.run(['xdotool', 'windowclose', window], env=env)
        else:
            xvfb.terminate()
        status = ended(game)
        tally(results, 'window ' + how, status, games_in(pgn) == before + 1)
        wm.terminate()
        xvfb.terminate()
        wm.wait()
        xvfb.wait()
    return pgn


def main():
    random.seed(30)
    base = tempfile.mkdtemp(prefix='zubro-ways-out-')
    results = {}
    records = [signal_runs(base, results), window_runs(base, results)]
    for what, c in results.items():
        print(f'{what}: {c["runs"]} runs, status 0 in {c["status 0"]}, still running '
              f'{END_WITHIN_S} s after it in {c["hung"]}, the game in the record in '
              f'{c["written"]}')
    for pgn in records:
        games, torn, read, complaints = read_back(pgn)
        print(f'{os.path.basename(pgn)}: {games} games, read back by pgn-extract: {read}; torn: '
              f'{torn}, lines of pgn-extract complaints: {complaints}')


main()
