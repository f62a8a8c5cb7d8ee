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
    """(games begun in the file, games torn, games pgn-extract read, lines it complained): a
    game is torn when its text does not run to its result, or the next game begins on its line."""
    with open(pgn, encoding='latin-1') as f:
        text = f.read()
    games = text.split('[Event ')[1:]
    torn = sum(1 for g in games if not re.search(r'\n\n.*(1-0|0-1|1/2-1/2|\*)\n\n$', g, re.S))
    log, again = pgn + '.log', pgn + '.again'
    subprocess.run([PGN_EXTRACT, '-s', '-l' + log, '-o' + again, pgn], check=True,
                   stderr=subprocess.DEVNULL)
    with open(log, encoding='latin-1') as f:
        complaints = len(f.read().splitlines())
    with open(again, encoding='latin-1') as f:
        read = len(re.findall(r'^\[Event ', f.read(), re.M))
    os.remove(log)
    os.remove(again)
    return len(games), torn, read, complaints
