"""What the tree's sources run and read: the programs at shell command positions, CMake COMMANDs, find_program and
the tools the build looks for (compilers, generator, interpreters), Python subprocess calls and shutil.which, and the
system paths (/usr/...) named in words, arguments and string literals, never in comments.

Index
  [SECTION] Uses           what a source file runs or reads
  [SECTION] Shell          scripts, through shell_scan
  [SECTION] CMake          commands, find_program, find_package, project languages, presets; C++ string literals
  [SECTION] Python         subprocess calls and their wrappers, shutil.which, path constants
  [SECTION] Tree           the files of the tree and what each uses
"""

import ast
import os
import re
from collections import defaultdict
from dataclasses import dataclass

from shell_scan import ShellScan

# A system path: under /usr or a merged top-level folder, not inside a longer word or after a variable.
SYSTEM_PATH = re.compile(r'(?<![\w$}>.])(/(?:usr|bin|sbin|lib|lib64)/[\w.+@/-]*[\w+@-])')
PLAIN_FOLDER = re.compile(r'/(usr/)?(s?bin|lib\w*|share|include)')   # searched, not read: says nothing

# [SECTION] Uses


@dataclass(frozen=True)
class Use:
    """A program (or an absolute path) a source file runs or reads; `names` are alternatives, any one will do."""
    file: str
    line: int
    names: tuple


# [SECTION] Shell


def shell_uses(text):
    """(line, names) of the programs a shell script runs, and (line, path) of the system paths it names."""
    programs, paths = [], []
    first = text.split('\n', 1)[0]
    if first.startswith('#!'):
        programs.extend((1, (name,)) for name in _shebang(first))
    scan = ShellScan().scan(text)
    programs.extend((line, (name,)) for line, name in scan.programs())
    for word in scan.words:
        paths.extend((word.line, m.group(1)) for m in SYSTEM_PATH.finditer(word.raw))
    return programs, paths


def _shebang(line):
    parts = line[2:].split()
    if not parts:
        return []
    if os.path.basename(parts[0]) == 'env':
        rest = [p for p in parts[1:] if not p.startswith('-')]
        return [parts[0]] + rest[:1]
    return [parts[0]]


# [SECTION] CMake

CMAKE_KEYWORDS = set('''OUTPUT COMMAND MAIN_DEPENDENCY DEPENDS BYPRODUCTS IMPLICIT_DEPENDS WORKING_DIRECTORY COMMENT
DEPFILE JOB_POOL JOB_SERVER_AWARE VERBATIM APPEND USES_TERMINAL COMMAND_EXPAND_LISTS DEPENDS_EXPLICIT_ONLY CODEGEN
TARGET PRE_BUILD PRE_LINK POST_BUILD SOURCES ALL NAME CONFIGURATIONS TIMEOUT RESULT_VARIABLE RESULTS_VARIABLE
OUTPUT_VARIABLE ERROR_VARIABLE INPUT_FILE OUTPUT_FILE ERROR_FILE OUTPUT_QUIET ERROR_QUIET COMMAND_ECHO
OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE ENCODING ECHO_OUTPUT_VARIABLE ECHO_ERROR_VARIABLE
COMMAND_ERROR_IS_FATAL'''.split())
FIND_PROGRAM_KEYWORDS = set('''NAMES NAMES_PER_DIR HINTS PATHS PATH_SUFFIXES DOC REQUIRED NO_CACHE VALIDATOR
REGISTRY_VIEW ENV NO_DEFAULT_PATH NO_PACKAGE_ROOT_PATH NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH
NO_SYSTEM_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH NO_CMAKE_INSTALL_PREFIX CMAKE_FIND_ROOT_PATH_BOTH
ONLY_CMAKE_FIND_ROOT_PATH NO_CMAKE_FIND_ROOT_PATH'''.split())
CMAKE_TOOLS = {'${CMAKE_COMMAND}': 'cmake', '${CMAKE_CTEST_COMMAND}': 'ctest', '${CMAKE_CPACK_COMMAND}': 'cpack'}
FIND_PACKAGE_PROGRAMS = {'PkgConfig': 'pkg-config', 'Git': 'git', 'Doxygen': 'doxygen', 'PythonInterp': 'python3'}
LANGUAGE_COMPILERS = {'C': 'cc', 'CXX': 'c++'}
GENERATORS = {'Ninja': 'ninja', 'Ninja Multi-Config': 'ninja', 'Unix Makefiles': 'make'}


def parse_cmake(text):
    """[(command, [(argument, line)], line)]: quotes and comments removed, nested parentheses flattened."""
    out = []
    i, n, line = 0, len(text), 1
    ident = re.compile(r'[A-Za-z_]\w*')

    def skip_comment(i):
        nonlocal line
        m = re.compile(r'#\[(=*)\[').match(text, i)
        if m:
            end = text.find(']' + m.group(1) + ']', m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
        else:
            end = text.find('\n', i)
            end = n if end < 0 else end
        line += text.count('\n', i, end)
        return end

    while i < n:
        c = text[i]
        if c == '#':
            i = skip_comment(i)
            continue
        if c == '\n':
            line += 1
        m = ident.match(text, i)
        if not m:
            i += 1
            continue
        name, at = m.group(), line
        i = m.end()
        while i < n and text[i] in ' \t':
            i += 1
        if i >= n or text[i] != '(':
            continue
        i += 1
        depth, args = 1, []
        while i < n and depth > 0:
            c = text[i]
            if c == '\n':
                line += 1
                i += 1
            elif c in ' \t\r':
                i += 1
            elif c == '(':
                depth += 1
                i += 1
            elif c == ')':
                depth -= 1
                i += 1
            elif c == '#':
                i = skip_comment(i)
            elif c == '"':
                j, value, start = i + 1, '', line
                while j < n and text[j] != '"':
                    if text[j] == '\\' and j + 1 < n:
                        value += {'n': '\n', 't': '\t', '\n': ''}.get(text[j + 1], text[j + 1])
                        j += 2
                        continue
                    value += text[j]
                    j += 1
                line += text.count('\n', i, j)
                args.append((value, start))
                i = j + 1
            elif (b := re.compile(r'\[(=*)\[').match(text, i)):
                end = text.find(']' + b.group(1) + ']', b.end())
                end = n if end < 0 else end
                args.append((text[b.end():end], line))
                line += text.count('\n', i, end)
                i = end + len(b.group(1)) + 2
            else:
                j = i
                while j < n and text[j] not in ' \t\r\n()"':
                    j += 2 if text[j] == '\\' else 1
                args.append((text[i:j], line))
                i = j
        out.append((name, args, at))
    return out


def _command_groups(command, args):
    """The COMMAND argument lists of add_custom_command/target, add_test, execute_process."""
    values = [a for a, _ in args]
    groups, current = [], None
    start = 0
    if command == 'add_custom_target':
        start = 2 if values[1:2] == ['ALL'] else 1
        if start < len(args) and values[start] not in CMAKE_KEYWORDS:
            current = []
            groups.append(current)
    elif command == 'add_test' and values[:1] != ['NAME']:
        return [args[1:]]
    for arg in args[start:]:
        if arg[0] == 'COMMAND':
            current = []
            groups.append(current)
        elif arg[0] in CMAKE_KEYWORDS:
            current = None
        elif current is not None:
            current.append(arg)
    return [g for g in groups if g]


def _cmake_program(value, variables, own, depth=0):
    """The program names (alternatives) a COMMAND's first argument stands for; empty when the tree makes it."""
    if value in CMAKE_TOOLS:
        return [CMAKE_TOOLS[value]]
    var = re.fullmatch(r'\$\{(\w+)\}', value)
    if var:
        kind, values = variables.get(var.group(1), (None, []))
        if kind == 'program':
            return values
        if kind == 'list' and values and depth < 8:
            return _cmake_program(values[0], variables, own, depth + 1)
        return []
    if value in ('Python3::Interpreter', 'Python::Interpreter'):
        return ['python3']
    if '${' in value or '$<' in value or value in own:
        return []                                # a target, or a file of the tree: the tree builds or has it
    return [value]


def cmake_uses(text, own):
    """(line, names) of the programs a CMake file runs or looks for, and (line, path) of the paths it names."""
    programs, paths = [], []
    variables = {}
    for command, args, line in parse_cmake(text):
        command = command.lower()
        values = [a for a, _ in args]
        if command not in ('message', 'find_program'):       # find_program's names stand for its PATHS
            for value, at in args:
                paths.extend((at, m.group(1)) for m in SYSTEM_PATH.finditer(value))
        if command == 'set' and values:
            end = values.index('CACHE') if 'CACHE' in values else len(values)
            variables[values[0]] = ('list', [v for v in values[1:end] if v != 'PARENT_SCOPE'])
        elif command == 'find_program' and len(values) > 1:
            if 'NAMES' in values:
                rest = values[values.index('NAMES') + 1:]
                names = []
                for v in rest:
                    if v in FIND_PROGRAM_KEYWORDS:
                        break
                    names.append(v)
            else:
                names = values[1:2]
            variables[values[0]] = ('program', names)
            programs.append((line, tuple(names)))
        elif command == 'find_package' and values:
            package = values[0]
            if package in ('Python3', 'Python') and 'Interpreter' in values:
                programs.append((line, ('python3',)))
                variables[package + '_EXECUTABLE'] = ('program', ['python3'])
            elif package in FIND_PACKAGE_PROGRAMS:
                programs.append((line, (FIND_PACKAGE_PROGRAMS[package],)))
        elif command == 'project' and values:
            languages = values[values.index('LANGUAGES') + 1:] if 'LANGUAGES' in values else ['C', 'CXX']
            programs.extend((line, (LANGUAGE_COMPILERS[lang],)) for lang in languages if lang in LANGUAGE_COMPILERS)
        elif command in ('add_custom_command', 'add_custom_target', 'add_test', 'execute_process') and values:
            for group in _command_groups(command, args):
                names = _cmake_program(group[0][0], variables, own)
                if names:
                    programs.append((group[0][1], tuple(names)))
    return programs, paths


def cmake_targets(text):
    """The executables, libraries and custom targets a CMake file defines: programs of the tree."""
    return {args[0][0] for command, args, _ in parse_cmake(text)
            if command.lower() in ('add_executable', 'add_library', 'add_custom_target') and args}


def preset_uses(text):
    programs = []
    for m in re.finditer(r'"generator"\s*:\s*"([^"]+)"', text):
        if m.group(1) in GENERATORS:
            programs.append((text.count('\n', 0, m.start()) + 1, (GENERATORS[m.group(1)],)))
    return programs, []


def cpp_uses(text):
    """C++ runs no programs here; its string literals may name system files (the fonts)."""
    paths = []
    for m in re.finditer(r'"((?:/usr|/bin|/sbin|/lib)/[^"\s]*)"', text):
        paths.append((text.count('\n', 0, m.start()) + 1, m.group(1).rstrip('/')))
    return [], paths


# [SECTION] Python

SUBPROCESS_CALLS = {'run', 'call', 'check_call', 'check_output', 'Popen', 'getoutput', 'getstatusoutput'}
OS_CALLS = {'system', 'popen', 'execv', 'execvp', 'execvpe', 'execl', 'execlp', 'spawnv', 'spawnvp', 'posix_spawn',
            'posix_spawnp'}


def _dotted(node):
    if isinstance(node, ast.Attribute) and isinstance(node.value, ast.Name):
        return node.value.id + '.' + node.attr
    return node.id if isinstance(node, ast.Name) else ''


def _is_spawn(call):
    name = _dotted(call.func)
    module, _, attr = name.partition('.')
    return (module == 'subprocess' and attr in SUBPROCESS_CALLS) or (module == 'os' and attr in OS_CALLS)


def _through_shell(call):
    name = _dotted(call.func)
    if name in ('os.system', 'os.popen', 'subprocess.getoutput', 'subprocess.getstatusoutput'):
        return True
    return any(k.arg == 'shell' and isinstance(k.value, ast.Constant) and k.value.value for k in call.keywords)


class PythonScan:
    def __init__(self, text):
        self.tree = ast.parse(text)
        self.assigned = defaultdict(list)      # name -> values assigned to it, or iterables it loops over
        for node in ast.walk(self.tree):
            if isinstance(node, ast.Assign):
                for target in node.targets:
                    if isinstance(target, ast.Name):
                        self.assigned[target.id].append(node.value)
            elif isinstance(node, (ast.For, ast.comprehension)) and isinstance(node.target, ast.Name):
                self.assigned[node.target.id].append(('each', node.iter))
        # Functions that pass a parameter on as the command (argv) or as the program of one.
        self.wrappers = {}
        for f in ast.walk(self.tree):
            if not isinstance(f, ast.FunctionDef):
                continue
            params = [a.arg for a in f.args.args]
            for call in ast.walk(f):
                if not (isinstance(call, ast.Call) and _is_spawn(call) and call.args):
                    continue
                first = call.args[0]
                if isinstance(first, ast.Name) and first.id in params:
                    self.wrappers[f.name] = (params.index(first.id), 'argv')
                elif (isinstance(first, (ast.List, ast.Tuple)) and first.elts and isinstance(first.elts[0], ast.Name)
                      and first.elts[0].id in params):
                    self.wrappers[f.name] = (params.index(first.elts[0].id), 'program')

    def strings(self, node, depth=0):
        """The string constants a value may be: literals, list items, and what names are bound to."""
        if depth > 6:
            return []
        if isinstance(node, tuple):            # ('each', iterable): the items of what a loop runs over
            return self.strings(node[1], depth + 1)
        if isinstance(node, ast.Constant) and isinstance(node.value, str):
            return [node.value]
        if isinstance(node, (ast.List, ast.Tuple, ast.Set)):
            return [s for e in node.elts for s in self.strings(e, depth + 1)]
        if isinstance(node, ast.IfExp):
            return self.strings(node.body, depth + 1) + self.strings(node.orelse, depth + 1)
        if isinstance(node, ast.Name):
            return [s for v in self.assigned.get(node.id, []) for s in self.strings(v, depth + 1)]
        return []

    def program_of_argv(self, node, shell, depth=0):
        """The program a command value (an argv list, a shell string or a name bound to one) runs."""
        if depth > 6:
            return []
        if isinstance(node, ast.BinOp) and isinstance(node.op, ast.Add):
            return self.program_of_argv(node.left, shell, depth + 1)
        if isinstance(node, (ast.List, ast.Tuple)):
            return self.program_of(node.elts[0], depth + 1) if node.elts else []
        if isinstance(node, ast.Constant) and isinstance(node.value, str):
            if shell:
                return [name for _, name in ShellScan().scan(node.value).programs()]
            return [node.value]
        if isinstance(node, ast.Name):
            return [p for v in self.assigned.get(node.id, []) if not isinstance(v, tuple)
                    for p in self.program_of_argv(v, shell, depth + 1)]
        return []

    def program_of(self, node, depth=0):
        if isinstance(node, ast.Starred):
            return []
        if isinstance(node, ast.Name):
            return [p for v in self.assigned.get(node.id, []) if not isinstance(v, tuple)
                    for p in (self.program_of(v, depth + 1) if depth < 6 else [])]
        if isinstance(node, ast.Constant) and isinstance(node.value, str):
            return [node.value]
        return []

    def uses(self):
        programs, paths = [], []
        for node in ast.walk(self.tree):
            if isinstance(node, ast.Constant) and isinstance(node.value, str) and SYSTEM_PATH.fullmatch(node.value):
                paths.append((node.lineno, node.value))
            if not isinstance(node, ast.Call):
                continue
            name = _dotted(node.func)
            found = []
            if _is_spawn(node) and node.args:
                found = self.program_of_argv(node.args[0], _through_shell(node))
            elif name in self.wrappers and len(node.args) > self.wrappers[name][0]:
                index, kind = self.wrappers[name]
                arg = node.args[index]
                found = self.program_of_argv(arg, False) if kind == 'argv' else self.program_of(arg)
            elif name == 'shutil.which' and node.args:
                found = self.strings(node.args[0])
            programs.extend((node.lineno, (p,)) for p in found if p)
        return programs, paths


def python_uses(text):
    programs = []
    first = text.split('\n', 1)[0]
    if first.startswith('#!'):
        programs.extend((1, (name,)) for name in _shebang(first))
    more, paths = PythonScan(text).uses()
    return programs + more, paths


# [SECTION] Tree

SKIPPED_FOLDERS = {'.git', '__pycache__', 'node_modules'}
MADE_UP_USES = {'tests/setup/check_setup_test.py'}      # the readers' own tests: programs and paths as examples


def _ignored_top_folders(root):
    """The top-level folders .gitignore names (the build trees): not part of the tree."""
    ignored = set()
    try:
        with open(os.path.join(root, '.gitignore'), encoding='utf-8') as f:
            for row in f:
                m = re.fullmatch(r'/?([\w.-]+)/', row.strip())
                if m:
                    ignored.add(m.group(1))
    except OSError:
        pass
    return ignored


def source_files(root):
    ignored = _ignored_top_folders(root)
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not (rel == '.' and d in ignored))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), root)


def _kind(root, rel):
    name = os.path.basename(rel)
    if name == 'CMakeLists.txt' or name.endswith('.cmake'):
        return 'cmake'
    if name == 'CMakePresets.json':
        return 'presets'
    if name.endswith(('.cpp', '.h', '.hpp', '.cc', '.in')):
        return 'cpp'
    if name.endswith('.py'):
        return 'python'
    if name.endswith('.sh'):
        return 'shell'
    try:
        with open(os.path.join(root, rel), 'rb') as f:
            first = f.readline(200)
    except OSError:
        return None
    if first.startswith(b'#!'):
        if b'python' in first:
            return 'python'
        if re.search(rb'\b(ba|da)?sh\b', first):
            return 'shell'
    return None


def collect_uses(root):
    """Every Use in the tree; a program the tree builds or holds is no use of the system."""
    files = [(rel, _kind(root, rel)) for rel in source_files(root) if rel not in MADE_UP_USES]
    own = set()
    for rel, kind in files:
        path = os.path.join(root, rel)
        if kind == 'cmake':
            with open(path, encoding='utf-8') as f:
                own |= cmake_targets(f.read())
        if os.access(path, os.X_OK):
            own.add(os.path.basename(rel))
    uses = []
    for rel, kind in files:
        if kind is None:
            continue
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
            text = f.read()
        if kind == 'shell':
            programs, paths = shell_uses(text)
        elif kind == 'python':
            try:
                programs, paths = python_uses(text)
            except SyntaxError as e:
                raise SystemExit('%s: cannot read it as Python: %s' % (rel, e)) from e
        elif kind == 'cmake':
            programs, paths = cmake_uses(text, own)
        elif kind == 'presets':
            programs, paths = preset_uses(text)
        else:
            programs, paths = cpp_uses(text)
        uses.extend(Use(rel, line, names) for line, names in programs if not any(n in own for n in names))
        uses.extend(Use(rel, line, (path,)) for line, path in paths if not PLAIN_FOLDER.fullmatch(path))
    return uses
