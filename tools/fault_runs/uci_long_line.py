#!/usr/bin/env python3
"""One UCI line of 10 MB ("go depth 1 go go go ..."), then isready: the lines the program
answers, its peak memory, and how long after the line's end readyok came.
   tools/fault_runs/uci_long_line.py [PROGRAM]"""
import subprocess
import threading
import time

from common import PLAIN_ENV, program

LINE = b'go depth 1' + b' go' * 3333330 + b'\n'


def main():
    engine = subprocess.Popen([program(), '--uci'], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, env=PLAIN_ENV)
    lines, ready = [], []

    def read():
        answered = False
        for line in engine.stdout:
            lines.append(line)
            if line.startswith(b'readyok'):
                ready.append(time.monotonic())
            answered = answered or line.startswith(b'bestmove')
            if answered and ready:
                return

    reader = threading.Thread(target=read)
    reader.start()
    engine.stdin.write(LINE)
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
    info_strings = sum(1 for l in lines if l.startswith(b'info string'))
    print(f'a line of {len(LINE) / 1e6:.1f} MB: {len(lines)} lines out ({info_strings} info '
          f'string), peak memory {int(peak) / 1024:.0f} MB, readyok '
          f'{(ready[0] - line_end) * 1000:.1f} ms after the line\'s end')


main()
