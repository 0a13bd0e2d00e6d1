#!/usr/bin/python3
"""Fails when the tree runs a program or reads a system file that scripts/setup does not install.

    /usr/bin/python3 tests/setup/check_setup.py [ROOT]

It reads the tree's CMake files, shell and Python scripts and C++ sources for the programs they run (shell command
positions, CMake COMMAND arguments, find_program, the interpreters, compilers and generator the build looks for,
Python subprocess calls and shutil.which) and the system paths they name (/usr/...), finds the Debian package that
owns each (dpkg's file list), and checks that the package is in scripts/setup's list, or is pulled in by one there
(Depends and Pre-Depends, as setup installs without recommends), or belongs to Debian's base system (Essential or
Priority required). Everything comes from dpkg's database, so it needs no network and no apt lists.

The readers are in source_uses.py (and shell_scan.py for scripts); this file knows Debian.

Index
  [SECTION] Debian         installed packages, dependency closure, file owners
  [SECTION] Check          the package list, resolving each use, the report
"""

import os
import re
import shutil
import subprocess
import sys
from collections import defaultdict
from functools import lru_cache

from source_uses import collect_uses

PACKAGE_LIST = 'scripts/setup'

# Programs that must be on the machine before setup can install the list, so the list cannot hold them.
BOOTSTRAP = {
    ('scripts/setup', 'sudo'): 'setup asks for it only when not root, to run apt-get',
}


# [SECTION] Debian

DPKG_FORMAT = '${Package}\t${Status}\t${Essential}\t${Priority}\t${Provides}\t${Depends}\t${Pre-Depends}\n'
SYSTEM_BIN = ['/usr/sbin', '/usr/bin', '/sbin', '/bin']
MERGED = ('bin', 'sbin', 'lib', 'lib64', 'lib32', 'libx32')


def _package_names(field):
    """'a (>= 1) | b:any, c [amd64]' -> [['a', 'b'], ['c']]"""
    groups = []
    for group in field.split(','):
        alternatives = []
        for alt in group.split('|'):
            alt = re.sub(r'\(.*?\)|\[.*?\]|<.*?>', '', alt).strip().split(':')[0]
            if alt:
                alternatives.append(alt)
        if alternatives:
            groups.append(alternatives)
    return groups


class Dpkg:
    """The installed packages: what each depends on, what it provides, and which form the base system."""

    def __init__(self, listing):
        self.depends = {}
        self.providers = defaultdict(set)
        self.base = set()
        for row in listing.splitlines():
            fields = row.split('\t')
            if len(fields) != 7 or not fields[1].endswith(' installed'):
                continue
            name, _, essential, priority, provides, depends, pre_depends = fields
            self.depends.setdefault(name, []).extend(_package_names(depends) + _package_names(pre_depends))
            for group in _package_names(provides):
                self.providers[group[0]].add(name)
            if essential == 'yes' or priority == 'required':
                self.base.add(name)

    @staticmethod
    def from_system():
        result = subprocess.run(['dpkg-query', '--show', '--showformat', DPKG_FORMAT], capture_output=True,
                                text=True, check=True)
        return Dpkg(result.stdout)

    def _satisfy(self, alternatives):
        # What apt installs for a dependency: its first alternative that is a package here, or that one's providers.
        for alt in alternatives:
            if alt in self.depends:
                return [alt]
            if alt in self.providers:
                return sorted(self.providers[alt])
        return []

    def closure(self, roots):
        seen, stack = set(), list(roots)
        while stack:
            package = stack.pop()
            if package in seen or package not in self.depends:
                continue
            seen.add(package)
            for group in self.depends[package]:
                stack.extend(self._satisfy(group))
        return seen


def _merged_alias(path):
    """/bin/x <-> /usr/bin/x: on a merged /usr, dpkg knows a file by the name its package gave it."""
    parts = path.split('/')
    if len(parts) > 2 and parts[1] in MERGED:
        return '/usr' + path
    if len(parts) > 3 and parts[1] == 'usr' and parts[2] in MERGED:
        return path[4:]
    return None


@lru_cache(maxsize=None)
def dpkg_owners(path):
    """The packages owning a file; the end of a link chain first, since /etc/alternatives links belong to none."""
    for candidate in (os.path.realpath(path), path):
        for name in (candidate, _merged_alias(candidate)):
            if not name:
                continue
            result = subprocess.run(['dpkg-query', '--search', name], capture_output=True, text=True)
            owners = set()
            for row in result.stdout.splitlines():
                packages, sep, owned = row.rpartition(': ')
                if sep and owned == name and not row.startswith('diversion '):
                    owners.update(p.strip().split(':')[0] for p in packages.split(','))
            if owners:
                return frozenset(owners)
    return frozenset()


@lru_cache(maxsize=None)
def find_owners(name):
    """(packages owning the program or path, where it was found); a bare name is looked up in the system's
    folders before PATH, since a fresh machine has only what Debian put there."""
    if name.startswith('/'):
        return (dpkg_owners(name), name) if os.path.lexists(name) else (frozenset(), None)
    found = [os.path.join(d, name) for d in SYSTEM_BIN if os.path.lexists(os.path.join(d, name))]
    on_path = shutil.which(name)
    if on_path:
        found.append(on_path)
    for path in found:
        owners = dpkg_owners(path)
        if owners:
            return owners, path
    return frozenset(), (found[0] if found else None)


# [SECTION] Check


def read_package_list(path):
    """The names of setup's PACKAGES=( ... ) array, one or more a line, '#' starting a comment."""
    packages, inside = [], False
    with open(path, encoding='utf-8') as f:
        for row in f:
            words = row.split('#', 1)[0].split()
            if not inside:
                inside = words[:1] == ['PACKAGES=(']
                continue
            if words[-1:] == [')']:
                packages.extend(words[:-1])
                break
            packages.extend(words)
    return packages


def check(root, dpkg, owners_of=find_owners):
    """(failures, resolved): one message per use no listed or base package provides; name -> (packages, use)."""
    list_path = os.path.join(root, PACKAGE_LIST)
    listed = read_package_list(list_path)
    failures = ['%s lists %s, which is not installed: run scripts/setup' % (PACKAGE_LIST, p)
                for p in listed if p not in dpkg.depends]
    allowed = dpkg.closure(listed) | dpkg.closure(dpkg.base)
    resolved, seen = {}, set()
    for use in collect_uses(root):
        key = (use.file, use.names)
        if key in seen:
            continue
        seen.add(key)
        if any((use.file, n) in BOOTSTRAP for n in use.names):
            continue
        problems = []
        for name in use.names:
            owners, where = owners_of(name)
            if owners & allowed:
                resolved.setdefault(name, (sorted(owners & allowed), use))
                problems = None
                break
            what = name if where in (None, name) else '%s (%s)' % (name, where)
            if owners:
                problems.append('%s, from Debian package %s, which %s neither lists nor pulls in'
                                % (what, ' or '.join(sorted(owners)), PACKAGE_LIST))
            elif where:
                problems.append('%s, found only at %s, which no Debian package owns (a fresh machine lacks it)'
                                % (name, where))
            else:
                problems.append('%s, which no installed Debian package provides: install the package that has it '
                                'and add it to %s' % (name, PACKAGE_LIST))
        if problems:
            failures.append('%s:%d: uses %s' % (use.file, use.line, '; or '.join(problems)))
    return failures, resolved


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
    failures, resolved = check(root, Dpkg.from_system())
    for name in sorted(resolved):
        packages, use = resolved[name]
        shown = ', '.join(packages[:2]) + (', ...' if len(packages) > 2 else '')
        print('  %-44s %-28s %s:%d' % (name, shown, use.file, use.line))
    if failures:
        print('\n'.join(['', 'programs or files the tree uses that %s does not install:' % PACKAGE_LIST] +
                        ['  ' + f for f in failures]))
        return 1
    print('every program and system file the tree uses (%d) comes from %s or the base system'
          % (len(resolved), PACKAGE_LIST))
    return 0


if __name__ == '__main__':
    sys.exit(main())
