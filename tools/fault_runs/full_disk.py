#!/usr/bin/env python3
"""A game record on a small file system that fills in the middle of the run and is freed again:
40 two-player games in one headless run, the disk filled before games 10 and 30 and freed before
games 20 and 36. Prints the games written, the failures said, and what pgn-extract reads back.
Needs root (it mounts a 64 kB tmpfs).   tools/fault_runs/full_disk.py [PROGRAM]"""
import os
import subprocess
import tempfile

from common import PLAIN_ENV, program, read_back

GAMES = 40
SHUFFLE = ['g1f3', 'g8f6', 'f3g1', 'f6g8']


def fill(path):
    """Takes all the room left (as far as whole blocks go)."""
    try:
        with open(path, 'ab', buffering=0) as f:
            while True:
                f.write(b'x' * 4096)
    except OSError:
        pass


def main():
    base = tempfile.mkdtemp(prefix='zubro-full-disk-')
    disk = os.path.join(base, 'disk')
    os.mkdir(disk)
    subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=64k', 'zubro-full-disk', disk],
                   check=True)
    game = None
    try:
        pgn = os.path.join(disk, 'games.pgn')
        filler = os.path.join(disk, 'filler')
        game = subprocess.Popen([program(), '--headless', '--pgn', pgn], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=PLAIN_ENV)
        game.stdin.write(b'MZ\n')
        for number in range(1, GAMES + 1):
            if number in (10, 30):
                fill(filler)
            if number in (20, 36) and os.path.exists(filler):
                os.remove(filler)
            moves = ''.join(SHUFFLE[i % 4] for i in range(100 + 4 * (number % 5)))
            # AN writes the game; BD, which does nothing, is echoed only after that.
            game.stdin.write((moves + 'AN\nBD\n').encode())
            game.stdin.flush()
            while not game.stdout.readline().startswith(b'Zadej tah:BD'):
                pass
        game.stdin.write(b'EN\n')
        game.stdin.close()
        game.stdout.read()
        said = game.stderr.read().decode('latin-1').count('could not be written')
        status = game.wait()
        if os.path.exists(filler):
            os.remove(filler)
        begun, torn, read, complaints = read_back(pgn)
        print(f'{GAMES} games played, {begun} in the file, {said} failures said, exit status '
              f'{status}; torn: {torn}; read back by pgn-extract: {read} games, '
              f'{complaints} lines of complaints')
    finally:
        if game is not None and game.poll() is None:
            game.kill()
            game.wait()
        subprocess.run(['umount', disk], check=True)
        os.rmdir(disk)
        os.rmdir(base)


main()
