#!/usr/bin/env python3
"""Sums the compile and link times of a build from its .ninja_log.

usage: scripts/ninja-times.py [build folder or .ninja_log] [--top N]

Prints the sum of compile times of the program (src/, tools/), the tests (tests/) and the
benchmarks (bench/), the link time, and the N slowest objects. Only the newest entry of each
output counts, so a log of several builds is read as its last one.
"""
import os
import sys


def read_log(path):
    newest = {}
    with open(path) as log:
        for line in log:
            if line.startswith('#'):
                continue
            parts = line.rstrip('\n').split('\t')
            if len(parts) < 5:
                continue
            start, end, _, output = int(parts[0]), int(parts[1]), parts[2], parts[3]
            newest[output] = (end - start) / 1000.0
    return newest


def area(output):
    for name in ('tests', 'bench', 'fuzz'):
        if output.startswith(name + '/'):
            return name
    return 'program'


def main(argv):
    top = 10
    if '--top' in argv:
        i = argv.index('--top')
        top = int(argv[i + 1])
        del argv[i:i + 2]
    path = argv[1] if len(argv) > 1 else 'build'
    if os.path.isdir(path):
        path = os.path.join(path, '.ninja_log')
    times = read_log(path)
    objects = {o: t for o, t in times.items() if o.endswith('.o')}
    sums = {}
    for o, t in objects.items():
        sums[area(o)] = sums.get(area(o), 0.0) + t
    others = sum(t for o, t in times.items() if not o.endswith('.o'))
    print(f'compile time: {sum(objects.values()):8.0f} s in {len(objects)} objects')
    for name in sorted(sums):
        n = sum(1 for o in objects if area(o) == name)
        print(f'  {name:8} {sums[name]:8.0f} s in {n} objects')
    print(f'links, moc, other steps: {others:.0f} s')
    print(f'slowest {top} objects:')
    for o, t in sorted(objects.items(), key=lambda kv: -kv[1])[:top]:
        print(f'  {t:6.1f} s  {o}')


if __name__ == '__main__':
    main(sys.argv)
