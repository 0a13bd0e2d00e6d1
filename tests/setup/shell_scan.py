"""A small shell reader: the simple commands of a script, with what its command and process substitutions, arrays,
functions, wrappers (env, xargs, taskset, ...) and `bash -c` strings run. Enough of bash for the tree's scripts;
what only the running script can know ("$game") is left out rather than guessed.

Index
  [SECTION] Words          the word, and where quotes, substitutions and expansions end
  [SECTION] Lexer          tokens: words, operators, redirections, new lines; here documents skipped
  [SECTION] Commands       simple commands from the tokens, and the programs they run
"""

import os
import re
from collections import defaultdict

SHELL_BUILTINS = set('''. : [ alias bg bind break builtin caller cd compgen complete compopt continue declare dirs
disown echo enable exit export false fc fg getopts hash help history jobs kill let local logout mapfile popd printf
pushd pwd read readarray readonly return set shift shopt source suspend test times true typeset ulimit umask unalias
unset wait'''.split())
SHELL_KEYWORDS = set('if then else elif fi do done while until in esac { } ! time coproc'.split())
CONTROL_OPS = ['||', '&&', ';;&', ';;', ';&', '|&', '|', '&', ';', '(', ')']
REDIRECT_OPS = ['<<<', '<<-', '&>>', '<<', '>>', '>|', '>&', '<&', '<>', '&>', '<', '>']
ASSIGNMENT = re.compile(r'([A-Za-z_]\w*)(\[[^]]*\])?\+?=')

# Commands that run the command they are given: the options of each that take a value, and how many plain
# arguments come before the command.
WRAPPERS = {
    'env': ({'-u', '-C', '-S', '--unset', '--chdir'}, 0),
    'sudo': ({'-u', '-g', '-C', '-D', '-h', '-p', '-r', '-t', '-U'}, 0),
    'nice': ({'-n', '--adjustment'}, 0),
    'nohup': (set(), 0),
    'setsid': (set(), 0),
    'stdbuf': ({'-i', '-o', '-e'}, 0),
    'ionice': ({'-c', '-n', '-p'}, 0),
    'timeout': ({'-s', '-k', '--signal', '--kill-after'}, 1),
    'taskset': (set(), 1),
    'xargs': ({'-a', '-d', '-E', '-I', '-L', '-n', '-P', '-s', '--arg-file', '--delimiter', '--max-args',
               '--max-procs', '--max-lines', '--replace'}, 0),
    'xvfb-run': ({'-e', '-f', '-n', '-p', '-s', '-w', '--error-file', '--auth-file', '--server-num',
                  '--xauth-protocol', '--server-args', '--wait'}, 0),
}
SHELLS = {'sh', 'bash', 'dash'}


# [SECTION] Words


class Word:
    """One shell word: its text with quotes removed, whether an expansion makes it unknowable, its source."""

    def __init__(self, line):
        self.line = line
        self.text = ''
        self.raw = ''
        self.dynamic = False
        self.items = None   # name=( ... ): the words of the array


def _end_quote(s, i):
    j = s.find("'", i)
    return len(s) if j < 0 else j


def _end_paren(s, i):
    """i just after an opening '(': the index of its closing ')'."""
    depth = 1
    while i < len(s):
        c = s[i]
        if c == '\\':
            i += 2
            continue
        if c == "'":
            i = _end_quote(s, i + 1) + 1
            continue
        if c == '"':
            i = _end_double(s, i + 1) + 1
            continue
        if c == '`':
            i = _end_backtick(s, i + 1) + 1
            continue
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return len(s)


def _end_double(s, i):
    """i just after an opening '"': the index of the closing one."""
    while i < len(s):
        c = s[i]
        if c == '\\':
            i += 2
        elif c == '"':
            return i
        elif s.startswith('$(', i):
            i = _end_paren(s, i + 2) + 1
        elif s.startswith('${', i):
            i = _end_brace(s, i + 2) + 1
        elif c == '`':
            i = _end_backtick(s, i + 1) + 1
        else:
            i += 1
    return len(s)


def _end_brace(s, i):
    depth = 1
    while i < len(s):
        c = s[i]
        if c == '\\':
            i += 2
            continue
        if c == "'":
            i = _end_quote(s, i + 1) + 1
            continue
        if c == '"':
            i = _end_double(s, i + 1) + 1
            continue
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return len(s)


def _end_backtick(s, i):
    while i < len(s) and s[i] != '`':
        i += 2 if s[i] == '\\' else 1
    return min(i, len(s))


# [SECTION] Lexer


def lex_shell(s, line=1):
    """Tokens ('word', Word) / ('op', text) / ('redir', text) / ('nl', None), each with its line, and the
    command and process substitutions met, as (text, line), for the caller to lex in turn."""
    tokens, nested, heredocs = [], [], []
    word = None
    expect_delimiter = None
    i, n = 0, len(s)

    def current():
        nonlocal word
        if word is None:
            word = Word(line)
        return word

    def finish():
        nonlocal word, expect_delimiter
        if word is None:
            return
        if expect_delimiter:
            heredocs.append((word.text, expect_delimiter == '<<-'))
            expect_delimiter = None
        tokens.append(('word', word, word.line))
        word = None

    def dollar(i, w):
        """An expansion at s[i] == '$' into w; returns the index after it."""
        nonlocal line
        if s.startswith('$((', i):
            j = _end_paren(s, i + 2)
            w.raw += s[i:j + 1]
            w.dynamic = True
            return j + 1
        if s.startswith('$(', i):
            j = _end_paren(s, i + 2)
            nested.append((s[i + 2:j], line))
            w.raw += s[i:j + 1]
            w.dynamic = True
            line += s.count('\n', i, j)
            return j + 1
        if s.startswith('${', i):
            j = _end_brace(s, i + 2)
            w.raw += s[i:j + 1]
            w.dynamic = True
            return j + 1
        if s.startswith("$'", i):
            j = _end_quote(s, i + 2)
            w.text += s[i + 2:j]
            w.raw += s[i:j + 1]
            return j + 1
        m = re.compile(r'\$([A-Za-z_]\w*|[0-9@*#?$!-])').match(s, i)
        if m:
            w.raw += m.group()
            w.dynamic = True
            return m.end()
        w.text += '$'
        w.raw += '$'
        return i + 1

    while i < n:
        c = s[i]
        if c == '\\':
            if s.startswith('\\\n', i):
                line += 1
            else:
                w = current()
                w.text += s[i + 1:i + 2]
                w.raw += s[i:i + 2]
            i += 2
            continue
        if c == '\n':
            finish()
            tokens.append(('nl', None, line))
            line += 1
            i += 1
            for delimiter, tabs in heredocs:     # the bodies start on the next line
                while i < n:
                    end = s.find('\n', i)
                    end = n if end < 0 else end
                    body_line = s[i:end]
                    i = end + 1
                    line += 1
                    if (body_line.lstrip('\t') if tabs else body_line) == delimiter:
                        break
            heredocs.clear()
            continue
        if c in ' \t\r':
            finish()
            i += 1
            continue
        if c == '#' and word is None:
            end = s.find('\n', i)
            i = n if end < 0 else end
            continue
        if c == "'":
            j = _end_quote(s, i + 1)
            w = current()
            w.text += s[i + 1:j]
            w.raw += s[i:j + 1]
            line += s.count('\n', i, j)
            i = j + 1
            continue
        if c == '"':
            j = _end_double(s, i + 1)
            w = current()
            w.raw += s[i:j + 1]
            k = i + 1
            while k < j:
                if s[k] == '\\' and k + 1 < j:
                    w.text += s[k + 1]
                    k += 2
                elif s[k] == '$':
                    raw = w.raw
                    k = dollar(k, w)
                    w.raw = raw                  # already taken whole above
                elif s[k] == '`':
                    e = _end_backtick(s, k + 1)
                    nested.append((s[k + 1:e], line))
                    w.dynamic = True
                    k = e + 1
                else:
                    if s[k] == '\n':
                        line += 1
                    w.text += s[k]
                    k += 1
            i = j + 1
            continue
        if c == '$':
            i = dollar(i, current())
            continue
        if c == '`':
            j = _end_backtick(s, i + 1)
            nested.append((s[i + 1:j], line))
            w = current()
            w.raw += s[i:j + 1]
            w.dynamic = True
            i = j + 1
            continue
        if c in '<>' and s.startswith('(', i + 1) and word is None:      # process substitution
            j = _end_paren(s, i + 2)
            nested.append((s[i + 2:j], line))
            w = current()
            w.raw += s[i:j + 1]
            w.dynamic = True
            i = j + 1
            continue
        if c == '(' and word is not None and ASSIGNMENT.fullmatch(word.raw):      # name=( ... )
            j = _end_paren(s, i + 1)
            inner, inner_nested = lex_shell(s[i + 1:j], line)
            word.items = [value for kind, value, _ in inner if kind == 'word']
            nested.extend(inner_nested)
            line += s.count('\n', i, j)
            i = j + 1
            continue
        if c == '(' and s.startswith('((', i) and word is None:             # (( arithmetic ))
            j = _end_paren(s, i + 2)
            w = current()
            w.raw += s[i:j + 2]
            w.dynamic = True
            i = j + 2
            continue
        op = next((o for o in REDIRECT_OPS if s.startswith(o, i)), None)
        if op:
            if word is not None and word.raw.isdigit():                       # 2>file: the fd is no word
                word = None
            finish()
            tokens.append(('redir', op, line))
            if op in ('<<', '<<-'):
                expect_delimiter = op
            i += len(op)
            continue
        op = next((o for o in CONTROL_OPS if s.startswith(o, i)), None)
        if op:
            finish()
            tokens.append(('op', op, line))
            i += len(op)
            continue
        w = current()
        w.text += c
        w.raw += c
        i += 1
    finish()
    return tokens, nested


# [SECTION] Commands


class ShellScan:
    """The simple commands of a script and of every substitution in it, with the arrays and functions it defines."""

    def __init__(self, functions=None, arrays=None):
        self.commands = []
        self.words = []
        self.functions = set() if functions is None else functions
        self.arrays = defaultdict(list) if arrays is None else arrays

    def scan(self, text, line=1):
        tokens, nested = lex_shell(text, line)
        self._split(tokens)
        for body, at in nested:
            self.scan(body, at)
        return self

    def _split(self, tokens):
        words = []
        case_depth = 0
        pattern = skip_loop_words = in_test = False
        k = 0
        while k < len(tokens):
            kind, value, _ = tokens[k]
            if kind == 'word':
                self.words.append(value)             # every word, for the system paths it may name
            if in_test:
                in_test = not (kind == 'word' and value.text == ']]' and not value.dynamic)
                k += 1
                continue
            if pattern:                          # case patterns up to their ')' are no commands
                if kind == 'word' and value.text == 'esac':
                    case_depth -= 1
                    pattern = False
                elif kind != 'nl':
                    while k < len(tokens) and tokens[k][:2] != ('op', ')'):
                        k += 1
                    pattern = False
                k += 1
                continue
            if kind in ('nl', 'op'):
                if value == '(' and len(words) == 1 and k + 1 < len(tokens) and tokens[k + 1][:2] == ('op', ')'):
                    self.functions.add(words[0].text)                # name() { ... }
                    words = []
                    k += 2
                    continue
                self._flush(words)
                words = []
                skip_loop_words = False
                if value in (';;', ';&', ';;&') and case_depth > 0:
                    pattern = True
                k += 1
                continue
            if kind == 'redir':                  # its target is no argument of the command
                if k + 1 < len(tokens) and tokens[k + 1][0] == 'word':
                    self.words.append(tokens[k + 1][1])
                    k += 1
                k += 1
                continue
            text = None if value.dynamic else value.text
            if skip_loop_words:
                k += 1
                continue
            if not words:
                if value.items is not None or ASSIGNMENT.match(value.raw):
                    if value.items is not None:
                        self.arrays[ASSIGNMENT.match(value.raw).group(1)].append(value.items)
                        self.words.extend(value.items)
                    k += 1
                    continue
                if text == 'case':
                    case_depth += 1
                    k += 2                       # the word it tests
                    if k < len(tokens) and tokens[k][0] == 'word' and tokens[k][1].text == 'in':
                        k += 1
                    pattern = True
                    continue
                if text in ('for', 'select'):
                    skip_loop_words = True
                    k += 1
                    continue
                if text == '[[':
                    in_test = True
                    k += 1
                    continue
                if text == 'function' and k + 1 < len(tokens) and tokens[k + 1][0] == 'word':
                    self.functions.add(tokens[k + 1][1].text)
                    k += 2
                    continue
                if text in SHELL_KEYWORDS:
                    if text == 'esac':
                        case_depth -= 1
                    k += 1
                    continue
            words.append(value)
            k += 1
        self._flush(words)

    def _flush(self, words):
        if words:
            self.commands.append(words)

    def programs(self):
        """(line, name) of every program the commands run; names with a '/' are absolute paths."""
        out = []
        for words in self.commands:
            self._command(words, out, 0)
        return out

    def _script(self, word, out, depth):
        child = ShellScan(self.functions, self.arrays).scan(word.text, word.line)
        for words in child.commands:
            self._command(words, out, depth + 1)

    def _command(self, words, out, depth):
        if not words or depth > 8:
            return
        first, rest = words[0], words[1:]
        array = re.fullmatch(r'"?\$\{(\w+)\[[@*]\]\}"?', first.raw)
        if array:                                # "${SUDO[@]}" apt-get ...: what the array may hold, or nothing
            for items in self.arrays.get(array.group(1), []):
                self._command(items + rest, out, depth + 1)
            self._command(rest, out, depth + 1)
            return
        if first.dynamic:                        # "$game": known only at run time
            return
        name = first.text
        if name in self.functions:
            return
        if name in ('command', 'type', 'which'):
            if name == 'which':
                out.append((first.line, 'which'))
            if name == 'command' and not any(w.text in ('-v', '-V') for w in rest):
                self._command([w for w in rest if not w.text.startswith('-')], out, depth + 1)
                return
            out.extend((w.line, w.text) for w in rest if not w.dynamic and not w.text.startswith('-'))
            return
        if name == 'exec':
            while rest and rest[0].text.startswith('-'):
                rest = rest[2:] if rest[0].text == '-a' else rest[1:]
            self._command(rest, out, depth + 1)
            return
        if name in ('trap', 'eval'):
            for w in (rest[:1] if name == 'trap' else rest):
                if not w.dynamic:
                    self._script(w, out, depth)
            return
        if name in SHELL_BUILTINS or name in SHELL_KEYWORDS or ('/' in name and not name.startswith('/')):
            return                               # builtins, and programs of the tree reached by a relative path
        out.append((first.line, name))
        base = os.path.basename(name)
        if base in WRAPPERS:
            self._command(_after_options(base, rest), out, depth + 1)
        elif base in SHELLS:
            for k, w in enumerate(rest):
                if not w.text.startswith('-'):
                    break
                if re.fullmatch(r'-\w*c\w*', w.text) and k + 1 < len(rest) and not rest[k + 1].dynamic:
                    self._script(rest[k + 1], out, depth)
                    break


def _after_options(name, words):
    takes_value, positional = WRAPPERS[name]
    k = 0
    while k < len(words):
        text = words[k].text
        if text == '--':
            k += 1
            break
        if name == 'env' and ASSIGNMENT.match(words[k].raw):
            k += 1
        elif text.startswith('-') and len(text) > 1:
            k += 2 if text in takes_value else 1
        else:
            break
    return words[k + positional:]
