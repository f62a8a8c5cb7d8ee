#!/usr/bin/env python3
"""Long UCI lines, each then isready, in a fresh engine: a line of 10 MB ("go depth 1 go go go
..."), a setoption whose value is 10 MB of 9s, and a go searchmoves of 40 MB (one legal move
among millions of words). For each: the lines the program answered, the longest of them, its
peak memory, and how long after the line's end readyok came.
   tools/fault_runs/uci_long_line.py [PROGRAM]"""
import subprocess
import threading
import time

from common import PLAIN_ENV, program

LINES = [
    ('go go go ...', b'go depth 1' + b' go' * 3333330 + b'\n'),
    ('setoption MultiPV 9999...', b'setoption name MultiPV value ' + b'9' * 10_000_000 + b'\n'),
    ('go searchmoves a1a1 e2e4 ...', b'go depth 1 searchmoves' + b' a1a1 e2e4' * 4_000_000 +
     b'\n'),
]


def run(line):
    engine = subprocess.Popen([program(), '--uci'], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, env=PLAIN_ENV)
    lines, ready = [], []
    searches = line.startswith(b'go')

    def read():
        answered = not searches
        for out in engine.stdout:
            lines.append(out)
            if out.startswith(b'readyok'):
                ready.append(time.monotonic())
            answered = answered or out.startswith(b'bestmove')
            if answered and ready:
                return

    reader = threading.Thread(target=read)
    reader.start()
    engine.stdin.write(line)
    engine.stdin.flush()
    line_end = time.monotonic()
    engine.stdin.write(b'isready\n')
    engine.stdin.flush()
    reader.join()
    with open(f'/proc/{engine.pid}/status') as status:
        peak = next(l.split()[1] for l in status if l.startswith('VmHWM'))
    engine.stdin.write(b'quit\n')
    engine.stdin.close()
    engine.wait()
    return lines, int(peak), ready[0] - line_end


def main():
    for name, line in LINES:
        lines, peak, ready = run(line)
        info_strings = sum(1 for l in lines if l.startswith(b'info string'))
        print(f'{name}, a line of {len(line) / 1e6:.1f} MB: {len(lines)} lines out '
              f'({info_strings} info string, the longest line {max(len(l) for l in lines)} '
              f'bytes), peak memory {peak / 1024:.0f} MB, readyok {ready * 1000:.1f} ms after '
              f'the line\'s end')


main()
