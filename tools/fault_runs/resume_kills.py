#!/usr/bin/env python3
"""Random SIGKILLs of games kept with --resume: each run plays a game of moves against the
computer into its own saved game and is killed at a random moment. After every kill the save is
taken up again: it must be read (never refused), and the game must go on with the moves not yet
played exactly as the unbroken game did, its transcript from the break on the same line for
line (the clock's figures aside).
   tools/fault_runs/resume_kills.py [PROGRAM] [KILLS]"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from common import PLAIN_ENV, program

KILLS = int(sys.argv[2]) if len(sys.argv) > 2 else 100
# Moves all legal in the game the computer answers them with: two moves of the record each.
MOVES = ['e2e4', 'd2d4', 'd1d4', 'g1f3', 'b1c3', 'f1e2', 'e1f1', 'a2a3', 'h2h3']
PROMPT = 'Zadej tah:'


def play(args, keys):
    run = subprocess.run([program(), '--headless'] + args, input=keys.encode(),
                         capture_output=True, env=PLAIN_ENV)
    return run.returncode, run.stderr.decode('latin-1'), lines_of(run.stdout)


def lines_of(out):
    text = re.sub(r'Cas=[^\n]*', 'Cas=*', out.decode('latin-1'))
    return text.split('\n')


def prompt_line(lines, n):
    return [i for i, line in enumerate(lines) if line.startswith(PROMPT)][n]


def moves_kept(save, base):
    """The moves of the game in the save: it is taken up once more without keys, on a copy,
    and its game record written by --pgn counted."""
    if not os.path.exists(save):
        return 0
    probe, pgn = os.path.join(base, 'probe.sav'), os.path.join(base, 'probe.pgn')
    shutil.copyfile(save, probe)
    if os.path.exists(pgn):
        os.remove(pgn)
    status, err, _ = play(['--resume', probe, '--pgn', pgn], '')
    if status != 0:
        raise SystemExit(f'the save was refused: {err}')
    if not os.path.exists(pgn):
        return 0
    with open(pgn, encoding='latin-1') as f:
        return len(re.findall(r'\d+\. ', f.read()))


def main():
    random.seed(28)
    base = tempfile.mkdtemp(prefix='zubro-resume-kills-')
    _, _, unbroken = play([], ''.join(MOVES))
    start = time.monotonic()
    play(['--resume', os.path.join(base, 'timing.sav')], ''.join(MOVES))
    span = time.monotonic() - start
    resumed, refused, differing, kept = 0, 0, 0, [0] * (len(MOVES) + 1)
    for kill in range(KILLS):
        save = os.path.join(base, f'game{kill}.sav')
        game = subprocess.Popen([program(), '--headless', '--resume', save],
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=PLAIN_ENV)
        game.stdin.write(''.join(MOVES).encode())
        game.stdin.flush()
        time.sleep(random.uniform(0, span))
        game.send_signal(signal.SIGKILL)
        game.wait()
        game.stdin.close()
        done = moves_kept(save, base)
        kept[done] += 1
        status, _, lines = play(['--resume', save], ''.join(MOVES[done:]))
        if status != 0:
            refused += 1
            continue
        resumed += 1
        tail = unbroken[prompt_line(unbroken, done):]
        head = lines[:len(lines) - len(tail)]
        start_of_head = prompt_line(unbroken, done) - len(head)
        if lines[len(head):] != tail or start_of_head < 0 or \
                unbroken[start_of_head:prompt_line(unbroken, done)] != head:
            differing += 1
    leftovers = [f for f in os.listdir(base) if '.zubro-' in f]
    print(f'{KILLS} SIGKILLs within {span * 1000:.0f} ms runs; resumed: {resumed}, refused: '
          f'{refused}, going on otherwise than the unbroken game: {differing}; moves kept '
          f'(0 to {len(MOVES)}): {kept}; new files left beside the saves: {len(leftovers)}')
    shutil.rmtree(base)
    sys.exit(1 if refused or differing else 0)


main()
