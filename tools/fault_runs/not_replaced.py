#!/usr/bin/env python3
"""Random SIGKILLs where a game gone on may not take its old form's place: runs as another user
(nobody) in a sticky folder (as /tmp) on a record that root owns, and runs of root on an
append-only record (chattr +a), each playing two-player games (a mate written at once, taken
back and the game gone on, which then follows the mate) and killed at a random moment. After
every kill the record is read back by pgn-extract. Needs root.
   tools/fault_runs/not_replaced.py [PROGRAM] [KILLS]"""
import os
import random
import subprocess
import sys
import tempfile
import time

from common import PLAIN_ENV, kill_runs, program

KILLS = int(sys.argv[2]) if len(sys.argv) > 2 else 100
GAME = 'f2f3e7e5g2g4d8h4ZU\nb8c6AN\n'
NOBODY = ['setpriv', '--reuid=65534', '--regid=65534', '--clear-groups']


def record(folder, append_only):
    pgn = os.path.join(folder, 'games.pgn')
    open(pgn, 'w').close()
    os.chmod(pgn, 0o666)
    if append_only:
        subprocess.run(['chattr', '+a', pgn], check=True)
    return pgn


def kills(pgn, as_nobody, span):
    run = (NOBODY if as_nobody else []) + [program(), '--headless', '--pgn', pgn]
    return kill_runs(run, 'MZ\n' + GAME * 40, KILLS, span, pgn)


def mates_and_games_gone_on(pgn):
    """The mates in the file, and the games gone on after them: as many, but for a run killed
    between the two."""
    with open(pgn, encoding='latin-1') as f:
        text = f.read()
    return text.count('2. g4 Qh4# 0-1'), text.count('2. g4 Nc6 *')


def main():
    random.seed(30)
    base = tempfile.mkdtemp(prefix='zubro-not-replaced-')
    os.chmod(base, 0o755)  # for nobody to reach the sticky folder
    sticky = os.path.join(base, 'sticky')
    plain = os.path.join(base, 'plain')
    os.mkdir(sticky)
    os.chmod(sticky, 0o1777)
    os.mkdir(plain)
    # How long a whole run takes, to spread the kills over it.
    timing = record(plain, False)
    start = time.monotonic()
    subprocess.run([program(), '--headless', '--pgn', timing],
                   input=('MZ\n' + GAME * 40 + 'EN\n').encode(), capture_output=True,
                   env=PLAIN_ENV, check=True)
    span = time.monotonic() - start
    os.remove(timing)
    for what, folder, as_nobody, append_only in [
            ('another user in a sticky folder', sticky, True, False),
            ('an append-only record', plain, False, True)]:
        pgn = record(folder, append_only)
        games, read, torn, complaints = kills(pgn, as_nobody, span)
        if append_only:
            subprocess.run(['chattr', '-a', pgn], check=True)
        left = [f for f in os.listdir(folder) if '.zubro-' in f]
        mates, gone_on = mates_and_games_gone_on(pgn)
        print(f'{what}: {KILLS} SIGKILLs within {span * 1000:.0f} ms runs; {games} games in '
              f'the file ({mates} mates, {gone_on} games gone on after them), read back by '
              f'pgn-extract: {read}; games torn: {torn}, lines of '
              f'pgn-extract complaints: {complaints} (the most after any kill); new files left '
              f'beside it: {len(left)}')


main()
