"""What the fault runs share: the program to run, a game record read back by pgn-extract."""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PGN_EXTRACT = '/usr/games/pgn-extract'
# No intro program on the way.
PLAIN_ENV = dict(os.environ, PATH='/usr/bin:/bin')


def program():
    """The program named on the command line, else the Release build."""
    return sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build/release/zubro')


def read_back(pgn):
    """(games in the file, games pgn-extract read, torn games): a game is torn when
    pgn-extract says anything about the file, or reads fewer games than begin in it."""
    with open(pgn, encoding='latin-1') as f:
        text = f.read()
    begun = len(re.findall(r'^\[Event ', text, re.M))
    log, again = pgn + '.log', pgn + '.again'
    subprocess.run([PGN_EXTRACT, '-s', '-l' + log, '-o' + again, pgn], check=True)
    with open(log, encoding='latin-1') as f:
        complaints = f.read()
    with open(again, encoding='latin-1') as f:
        read = len(re.findall(r'^\[Event ', f.read(), re.M))
    os.remove(log)
    os.remove(again)
    torn = begun - read
    if complaints and torn == 0:
        torn = 1
    return begun, read, torn
