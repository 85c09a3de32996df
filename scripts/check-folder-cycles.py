#!/usr/bin/env python3
"""Folder-level include check inside engine/ and core/.

Each first-level folder (engine/scene, core/ui, ...) is a node; a quoted include of another
folder of the same tree is an edge. Fails when the folders form a cycle, or when engine/core
(the floor) includes any other engine folder. Library order (engine before platform before
vankit_core ...) is a separate check.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ('.h', '.hpp', '.cpp')
FLOORS = {'engine': 'core'}


def folder_graph(root, tree):
    edges = {}
    examples = {}
    base = os.path.join(root, tree)
    for dirpath, _, files in os.walk(base):
        for name in files:
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(dirpath, name)
            parts = os.path.relpath(path, root).split(os.sep)
            src = parts[1] if len(parts) > 2 else '.'  # files directly in the tree: '.'
            edges.setdefault(src, set())
            with open(path, encoding='utf-8', errors='replace') as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1).split('/')
                    if target[0] != tree or len(target) < 3 or target[1] == src:
                        continue
                    edges[src].add(target[1])
                    examples.setdefault((src, target[1]), f'{os.path.relpath(path, root)} -> {m.group(1)}')
    return edges, examples


def find_cycle(edges):
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(edges):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    ok = True
    for tree in ('engine', 'core'):
        edges, examples = folder_graph(root, tree)
        cycle = find_cycle(edges)
        if cycle:
            ok = False
            print(f'{tree}/: folders include each other in a cycle: ' + ' -> '.join(cycle))
            for a, b in zip(cycle, cycle[1:]):
                print('  ' + examples[(a, b)])
        floor = FLOORS.get(tree)
        for target in sorted(edges.get(floor, ())) if floor else ():
            ok = False
            print(f'{tree}/{floor} is the floor but includes {tree}/{target}: {examples[(floor, target)]}')
    if ok:
        print('engine/ and core/ folders: no include cycle; engine/core includes no other engine folder')
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
