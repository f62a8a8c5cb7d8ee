#!/usr/bin/env python3
"""Random SIGKILLs while the game record is written: each run plays two-player games into one
file, each a mate written at once, taken back and replaced by the game gone on, and is killed
at a random moment. After every kill the file is read back by pgn-extract.
   tools/fault_runs/random_kills.py [PROGRAM] [KILLS]"""
import os
import random
import subprocess
import sys
import tempfile
import time

from common import PLAIN_ENV, kill_runs, program

KILLS = int(sys.argv[2]) if len(sys.argv) > 2 else 150
# A mate (written when it happens), taken back and the game gone on (written again in its
# place), then the next game (AN).
GAME = 'f2f3e7e5g2g4d8h4ZU\nb8c6AN\n'


def main():
    random.seed(21)
    base = tempfile.mkdtemp(prefix='zubro-kills-')
    pgn = os.path.join(base, 'games.pgn')
    # How long a run of the script takes, to spread the kills over it.
    start = time.monotonic()
    subprocess.run([program(), '--headless', '--pgn', os.path.join(base, 'timing.pgn')],
                   input=('MZ\n' + GAME * 40 + 'EN\n').encode(), capture_output=True,
                   env=PLAIN_ENV, check=True)
    span = time.monotonic() - start
    games, read, worst_torn, worst_complaints = kill_runs(
        [program(), '--headless', '--pgn', pgn], 'MZ\n' + GAME * 40, KILLS, span, pgn)
    leftovers = [f for f in os.listdir(base) if '.zubro-' in f]
    print(f'{KILLS} SIGKILLs within {span * 1000:.0f} ms runs; {games} games in the file, '
          f'read back by pgn-extract: {read}; games torn: {worst_torn}, lines of pgn-extract '
          f'complaints: {worst_complaints} (the most after any kill); new files left beside '
          f'it: {len(leftovers)}')


main()
