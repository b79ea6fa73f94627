#!/usr/bin/env python3
"""Checks the include rules of the source tree.

  check_includes.py ROOT CORE_SOURCE...

- Every project header is included by its path from the repository root.
- The native core (the files given) reaches no window code: none of them, nor any project header they
  include, directly or through other headers, includes framework/ or skinui/.
- pelloran/common/ includes only itself; pelloran/engine/ and pelloran/xls/ include only themselves and
  common/ of pelloran/ (and os/).
Prints every breach with its file and line; exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
OWN_FOLDERS_ONLY = {
    'pelloran/common/': ('pelloran/common/', 'os/'),
    'pelloran/engine/': ('pelloran/engine/', 'pelloran/common/', 'os/'),
    'pelloran/xls/': ('pelloran/xls/', 'pelloran/common/', 'os/'),
}


def includes(root, path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def main():
    root = sys.argv[1]
    core = [os.path.relpath(p, root) for p in sys.argv[2:]]
    breaches = []
    sources = []
    for folder in ('pelloran', 'SarnTest', 'framework', 'skinui', 'os', 'tools', 'tests', 'bench'):
        for d, _, files in os.walk(os.path.join(root, folder)):
            sources += [os.path.relpath(os.path.join(d, f), root) for f in files
                        if f.endswith(('.cpp', '.h', '.c', '.rc'))]
    for path in sorted(sources):
        for number, name in includes(root, path):
            if not os.path.isfile(os.path.join(root, name)):
                breaches.append('%s:%d: "%s" is not a path from the repository root' % (path, number, name))
            for folder, allowed in OWN_FOLDERS_ONLY.items():
                if path.startswith(folder) and not name.startswith(allowed):
                    breaches.append('%s:%d: %s includes "%s"' % (path, number, folder, name))
    # Walk the project headers the core reaches.
    seen = set()
    todo = [(p, p) for p in core]
    while todo:
        path, origin = todo.pop()
        if path in seen or not os.path.isfile(os.path.join(root, path)):
            continue
        seen.add(path)
        for number, name in includes(root, path):
            if name.startswith(('framework/', 'skinui/')):
                breaches.append('%s:%d: the native core (through %s) includes "%s"' % (path, number, origin, name))
            else:
                todo.append((name, origin))
    for b in breaches:
        print(b)
    print('%d files, %d core files, %d breaches' % (len(sources), len(core), len(breaches)))
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
