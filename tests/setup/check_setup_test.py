#!/usr/bin/python3
"""The setup check's readers find the programs a source runs, and only those, and its verdict names what is missing.
A reader that misses a command would let the check pass on a tree that a fresh machine cannot build."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_setup  # noqa: E402  (after the path set-up above)
import source_uses  # noqa: E402


def shell_programs(text):
    """The distinct programs, sorted: the order and repeats of uses do not matter to the check."""
    programs, _ = source_uses.shell_uses(text)
    return sorted({names[0] for _, names in programs})


class ShellReader(unittest.TestCase):
    def test_finds_the_programs_at_command_positions(self):
        cases = [
            ('lists and pipes', 'a | b && c; d & e || f', ['a', 'b', 'c', 'd', 'e', 'f']),
            ('substitutions, nested and quoted', 'x=$(dirname "$(readlink -f "$0")")\necho "$(basename "$x")" `uname`',
             ['dirname', 'readlink', 'basename', 'uname']),
            ('process substitution', '"$game" --demo 2> >(grep -E "^frames " >&2)', ['grep']),
            ('comments and quoted words', '# lame here\necho "cowsay" \'sox\' # fluidsynth', []),
            ('case patterns are no commands',
             'case $o in\n  j) jobs=1 ;;\n  lame|b) tar x ;;\n  *) exit 2 ;;\nesac\nsed',
             ['tar', 'sed']),
            ('a loop over words', 'for case in "a b" lame; do gzip -k "$case"; done', ['gzip']),
            ('functions are the script\'s own', 'run_one() {\n    xz "$1"\n}\nrun_one a\nfunction two { :; }\ntwo',
             ['xz']),
            ('an array run as a command',
             'SUDO=()\n[ "$(id -u)" -eq 0 ] || SUDO=(sudo)\n"${SUDO[@]}" apt-get install x',
             ['id', 'sudo', 'apt-get']),
            ('wrappers run what follows their options',
             'LP=2 env A=1 nice -n 5 taskset -c 0,1 sox a b\nxargs -P "$j" -L 1 bash -c \'zip "$@"\' _',
             ['env', 'nice', 'taskset', 'sox', 'xargs', 'bash', 'zip']),
            ('a program looked for is a program used',
             'command -v xdotool >/dev/null || exit 2\nif ! which jq; then :; fi',
             ['xdotool', 'which', 'jq']),
            ('test brackets, arithmetic, redirections', 'if [[ $o =~ ^(a|b)$ ]] && (( i++ )); then x=$((i * 2)); fi\n'
             'wc -l <"$f" 2>&1 >>log', ['wc']),
            ('trap strings and here documents', "trap 'rm -rf \"$d\"' EXIT\ncat <<EOF\nlame is only text\nEOF\nsort",
             ['rm', 'cat', 'sort']),
            ('paths: the tree\'s own, the system\'s, built ones',
             './scripts/setup\n"$root/x.sh"\n/usr/bin/python3 a.py\n'
             'exec "$game"', ['/usr/bin/python3']),
            ('continued lines', 'cmake \\\n    --build x \\\n    -j 2\nninja', ['cmake', 'ninja']),
            ('the interpreter of the shebang', '#!/usr/bin/env bash\ntrue', ['/usr/bin/env', 'bash']),
        ]
        for name, text, want in cases:
            with self.subTest(name):
                self.assertEqual(shell_programs(text), sorted(set(want)))

    def test_finds_system_paths_in_words_only(self):
        _, paths = source_uses.shell_uses('# /usr/share/doc/x\nsf=/usr/share/sounds/sf2/A.sf2\n'
                                          'fluidsynth "$sf" "$root/usr/share/b" /usr/share/c.ttf\n')
        self.assertEqual(sorted(p for _, p in paths), ['/usr/share/c.ttf', '/usr/share/sounds/sf2/A.sf2'])


class CMakeReader(unittest.TestCase):
    def test_finds_the_programs_commands_run_and_the_build_looks_for(self):
        own = {'songc'}
        cases = [
            ('COMMAND groups up to the next keyword',
             'add_custom_command(OUTPUT x COMMAND ${CMAKE_COMMAND} -E copy a b\n'
             '    COMMAND lame --quiet a b DEPENDS songc COMMENT "runs cowsay" VERBATIM)',
             [('cmake',), ('lame',)]),
            ('find_program names are alternatives, and the variable runs them',
             'find_program(PY NAMES python3 python PATHS /usr/bin NO_DEFAULT_PATH)\n'
             'add_test(NAME t COMMAND "${PY}" x.py)',
             [('python3', 'python'), ('python3', 'python')]),
            ('a list variable runs its first word',
             'set(CMD /usr/bin/fluidsynth -ni)\n'
             'add_custom_target(t COMMAND ${CMD} DEPENDS x)', [('/usr/bin/fluidsynth',)]),
            ('targets and files of the tree',
             'add_test(NAME a COMMAND songc x)\nadd_test(NAME b COMMAND $<TARGET_FILE:songc>)\n'
             'add_test(NAME c COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/run.sh" a)', []),
            ('comments', '# add_custom_target(x COMMAND cowsay)\n#[[ add_test(NAME y COMMAND sox) ]]\n'
             'message(STATUS "COMMAND sox")', []),
            ('languages, pkg-config, the Python interpreter',
             'project(p LANGUAGES CXX)\nfind_package(PkgConfig REQUIRED)\n'
             'find_package(Python3 COMPONENTS Interpreter)\nadd_test(NAME t COMMAND Python3::Interpreter a.py)',
             [('c++',), ('pkg-config',), ('python3',), ('python3',)]),
            ('the old forms without COMMAND', 'add_custom_target(x ALL gzip -k a)\nadd_test(old xz a)\n'
             'execute_process(COMMAND "${UNKNOWN}" -c x)', [('gzip',), ('xz',)]),
        ]
        for name, text, want in cases:
            with self.subTest(name):
                programs, _ = source_uses.cmake_uses(text, own)
                self.assertEqual([names for _, names in programs], want)

    def test_finds_data_paths_outside_messages(self):
        _, paths = source_uses.cmake_uses('set(FONTS\n  /usr/share/fonts/a.ttf\n  "${X}/usr/share/no.ttf")\n'
                                          'message(WARNING "install /usr/share/fonts/b.ttf")', set())
        self.assertEqual(paths, [(2, '/usr/share/fonts/a.ttf')])


class PythonReader(unittest.TestCase):
    def test_finds_the_programs_subprocess_runs(self):
        cases = [
            ('a wrapper given the command',
             'import subprocess\ndef run(cmd, **kw):\n    return subprocess.run(cmd, check=True)\n'
             "run(['fluidsynth', '-q'])\nrun(['lame'] + ARGS + ['x'])", ['fluidsynth', 'lame']),
            ('a wrapper given the program',
             "import subprocess, sys\nTOOL = sys.argv[1]\ndef run(tool, *args):\n"
             "    return subprocess.run([tool, *args])\n"
             "run('sox', 'x')\nrun(TOOL, 'y')", ['sox']),
            ('shutil.which through the names it loops over',
             "import shutil\ntools = [] if fast else ['fluidsynth', 'lame']\n"
             'missing = [t for t in tools if shutil.which(t) is None]', ['fluidsynth', 'lame']),
            ('through a shell',
             "import os, subprocess\nsubprocess.run('sort x | uniq', shell=True)\nos.system('gzip a')",
             ['sort', 'uniq', 'gzip']),
            ('a command list bound to a name',
             "import subprocess\ncmd = ['xz', '-k']\nsubprocess.check_call(cmd)", ['xz']),
            ('programs from the command line', "import subprocess, sys\nsubprocess.run([sys.argv[1], 'x'])", []),
        ]
        for name, text, want in cases:
            with self.subTest(name):
                programs, _ = source_uses.python_uses(text)
                self.assertEqual([names[0] for _, names in programs], want)

    def test_path_constants_but_not_docstrings_or_comments(self):
        _, paths = source_uses.python_uses('"""Run as /usr/bin/python3 x.py"""\n'
                                           "SF = '/usr/share/sounds/sf2/x.sf2'  # /usr/share/cowsay\n")
        self.assertEqual(paths, [(2, '/usr/share/sounds/sf2/x.sf2')])


# dpkg-query's rows: Package, Status, Essential, Priority, Provides, Depends, Pre-Depends.
DPKG = '\n'.join('\t'.join(row) for row in [
    ('app', 'install ok installed', 'no', 'optional', '', 'lib-a (>= 1) | lib-b, virt:any', 'pre'),
    ('lib-a', 'install ok installed', 'no', 'optional', '', '', ''),
    ('lib-b', 'install ok installed', 'no', 'optional', '', 'never', ''),
    ('impl', 'install ok installed', 'no', 'optional', 'virt (= 2)', '', ''),
    ('pre', 'install ok installed', 'no', 'optional', '', '', ''),
    ('tool', 'install ok installed', 'no', 'optional', '', '', ''),
    ('gone', 'deinstall ok config-files', 'no', 'optional', '', '', ''),
    ('core', 'install ok installed', 'yes', 'required', '', 'core-lib', ''),
    ('core-lib', 'install ok installed', 'no', 'optional', '', '', ''),
])


class Verdict(unittest.TestCase):
    def test_dependency_closure_follows_what_apt_would_install(self):
        dpkg = check_setup.Dpkg(DPKG)
        # The first alternative that is there, a virtual package's provider, Pre-Depends; no removed package.
        self.assertEqual(dpkg.closure(['app']), {'app', 'lib-a', 'impl', 'pre'})
        self.assertEqual(dpkg.closure(dpkg.base), {'core', 'core-lib'})
        self.assertEqual(dpkg.closure(['gone']), set())

    def test_names_the_program_the_file_and_the_missing_package(self):
        owners = {'apptool': {'app'}, 'tool': {'tool'}, 'corething': {'core-lib'}, '/usr/share/x.sf2': {'tool'}}
        cases = [
            ('listed, pulled in, or base',
             'app', 'add_test(NAME t COMMAND apptool)\nadd_test(NAME u COMMAND corething)',
             []),
            ('not listed', 'app', 'add_test(NAME t COMMAND apptool)\nadd_custom_target(x COMMAND tool a)',
             ['CMakeLists.txt:2: uses tool, from Debian package tool, which scripts/setup neither lists nor '
              'pulls in']),
            ('a data file', 'app', 'set(SF /usr/share/x.sf2)',
             ['CMakeLists.txt:1: uses /usr/share/x.sf2, from Debian package tool, which scripts/setup neither '
              'lists nor pulls in']),
            ('provided by nothing', 'app tool', 'add_test(NAME t COMMAND cowsay)',
             ['CMakeLists.txt:1: uses cowsay, which no installed Debian package provides: install the package that has '
              'it and add it to scripts/setup']),
            ('listed but not installed', 'app gone', '', ['scripts/setup lists gone, which is not installed: '
                                                           'run scripts/setup']),
        ]
        for name, listed, cmake, want in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, 'scripts'))
                with open(os.path.join(root, 'scripts', 'setup'), 'w') as f:
                    f.write('PACKAGES=(\n    # comment\n    ' + listed + '  # trailing\n)\n')
                with open(os.path.join(root, 'CMakeLists.txt'), 'w') as f:
                    f.write(cmake)
                failures, _ = check_setup.check(root, check_setup.Dpkg(DPKG),
                                                lambda n: (owners.get(n, set()), n if n in owners else None))
                self.assertEqual(failures, want)


if __name__ == '__main__':
    unittest.main()
