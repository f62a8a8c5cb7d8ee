"""What the fault runs share: the program to run, a game record read back by pgn-extract."""
import os
import random
import re
import signal
import subprocess
import sys
import time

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


def kill_runs(run, keys, kills, span, pgn):
    """Starts run kills times with keys on its standard input, kills it (SIGKILL) at a random
    moment within span seconds, and reads pgn back after each kill: (games in the file, games
    pgn-extract read, the most games torn and the most lines of complaints after any kill)."""
    worst_torn, worst_complaints, games, read = 0, 0, 0, 0
    for _ in range(kills):
        game = subprocess.Popen(run, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=PLAIN_ENV)
        game.stdin.write(keys.encode())
        game.stdin.flush()
        time.sleep(random.uniform(0, span))
        game.send_signal(signal.SIGKILL)
        game.wait()
        game.stdin.close()
        games, torn, read, complaints = read_back(pgn)
        worst_torn = max(worst_torn, torn)
        worst_complaints = max(worst_complaints, complaints)
    return games, read, worst_torn, worst_complaints
