#!/usr/bin/env python3
"""Lists the C++ functions longer than a limit (lines from the opening brace to the closing one).

    tools/function_lengths.py [--max N] [--allow NAME]... DIR...
        exit status 1 when a function is longer than N lines (default 90, the
        limit docs/engine.md gives); --allow names one that
        may be (Class::function, as listed), for code being reworked elsewhere

A small brace matcher, not a parser: comments, strings and character literals are blanked first;
a brace opens a function when the text before it (back to the last ';', '{' or '}') holds a
parameter list and is no control statement, and it stands in a namespace, a class or at file level.
Lambdas and blocks inside a function count as part of it.
"""
import argparse
import pathlib
import re
import sys

CONTROL = re.compile(r"^\s*(if|for|while|switch|catch|do|else)\b")
TYPE = re.compile(r"\b(namespace|class|struct|union|enum)\b")


def blank(text):
    """Comments, strings and char literals as spaces (newlines kept, so line numbers hold)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + (m.group(1) if m else "") + '"', i)
            j = n if end < 0 else end + len(m.group(1) if m else "") + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(path):
    """(name, first line, length) of every function defined in the file."""
    text = blank(path.read_text(encoding="utf-8", errors="replace"))
    text = re.sub(r"^\s*#.*$", "", text, flags=re.M)  # preprocessor lines
    stack = []  # kinds of the open braces: "scope", "function", "block"
    header_start = 0
    line = 1
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c in ";}":
            if c == "}" and stack:
                kind, name, first = stack.pop()
                if kind == "function":
                    yield name, first, line - first + 1
            header_start = i + 1
        elif c == "{":
            header = text[header_start:i]
            in_function = any(k in ("function", "block") for k, _, _ in stack)
            if in_function:
                stack.append(("block", "", line))
            elif TYPE.search(header) and "(" not in header.split("{")[0].split(TYPE.search(header).group(0))[0]:
                stack.append(("scope", "", line))
            elif ")" in header and not CONTROL.match(header) and "=" not in header.split("(")[0]:
                m = re.search(r"([\w:~]+(?:operator\S*)?)\s*\(", header)
                stack.append(("function", m.group(1) if m else "?", line))
            elif "extern" in header:
                stack.append(("scope", "", line))
            else:
                stack.append(("block", "", line))
            header_start = i + 1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--max", type=int, default=90)
    ap.add_argument("--allow", action="append", default=[])
    ap.add_argument("dirs", nargs="+")
    args = ap.parse_args()
    long_ones = []
    for d in args.dirs:
        for p in sorted(pathlib.Path(d).rglob("*")):
            if p.suffix in (".cpp", ".h", ".cc", ".hpp"):
                for name, first, n in functions(p):
                    if n > args.max and name not in args.allow:
                        long_ones.append((n, f"{p}:{first}: {name} is {n} lines"))
    for _, msg in sorted(long_ones, reverse=True):
        print(msg)
    if long_ones:
        print(f"{len(long_ones)} function(s) over {args.max} lines")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
