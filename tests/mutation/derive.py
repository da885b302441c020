#!/usr/bin/env python3
"""Derives candidate mutations from a C++ file, in the format run.sh reads, on stdout.

    python3 tests/mutation/derive.py FILE TEST [PREFIX] [FIRST-LAST] > /tmp/candidates.txt
    bash tests/mutation/run.sh -f /tmp/candidates.txt

Each candidate changes one thing on one line: a comparison flipped (< and <=, > and >=, == and
!=), a number moved by one, a condition that guards an early return, break or continue made
false, a condition negated, && and || swapped, true and false swapped, min and max swapped, one
operand of a | of flags dropped, a statement that only calls or assigns dropped. A line that occurs more than once in the file can't be named by its text and is
left out; so are comments, preprocessor lines and string literals. The candidates are raw: keep
the ones worth keeping in a list under mutants/, with a name and a why of their own.
"""
import re
import sys

COMPARE = {" < ": " <= ", " <= ": " < ", " > ": " >= ", " >= ": " > ", " == ": " != ",
           " != ": " == "}


def code_part(line):
    """The line with string literals and a trailing // comment blanked, so positions stay."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            out.append(" ")
            if c == "\\":
                out.append(" ")
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(" ")
        elif line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        else:
            out.append(c)
        i += 1
    return "".join(out)


def mutations(line):
    code = code_part(line)
    if not code.strip() or code.lstrip().startswith(("#", "*", "/*")):
        return
    for op, new in COMPARE.items():
        for m in re.finditer(re.escape(op), code):
            yield "cmp", line[:m.start()] + new + line[m.end():]
    for m in re.finditer(r"(?<![\w.])(\d+)(?![\w.'])", code):
        n = int(m.group(1))
        for d in (1, -1):
            if n + d >= 0:
                yield "num", line[:m.start()] + str(n + d) + line[m.end():]
    for m in re.finditer(r" (&&|\|\|) ", code):
        yield "logic", line[:m.start()] + (" || " if m.group(1) == "&&" else " && ") + line[m.end():]
    for m in re.finditer(r"\b(true|false)\b", code):
        yield "bool", line[:m.start()] + ("false" if m.group(1) == "true" else "true") + line[m.end():]
    for m in re.finditer(r"(\w[\w:]*) \| (\w[\w:]*)", code):
        yield "flag", line[:m.start()] + m.group(1) + line[m.end():]
        yield "flag", line[:m.start()] + m.group(2) + line[m.end():]
    for m in re.finditer(r"\bstd::(min|max)\b", code):
        yield "minmax", line[:m.start()] + "std::" + ("max" if m.group(1) == "min" else "min") + line[m.end():]
    # A statement that only calls or assigns, dropped.
    if re.match(r"\s*(\w+(->|\.|::))*\w+(\(.*\)| [-+*/|&]?= .*);\s*$", code) and not re.match(
            r"\s*(return|const|auto|int|bool|QString|std::|Q\w+ \w)", code):
        yield "stmt", re.match(r"\s*", line).group(0) + "{}"
    m = re.match(r"(\s*(?:\} else )?if \()(.*)\)( \{)?$", code)
    if m:
        cond_start, cond_end = len(m.group(1)), len(m.group(1)) + len(m.group(2))
        yield "neg", line[:cond_start] + "!(" + line[cond_start:cond_end] + ")" + line[cond_end:]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    path, test = sys.argv[1], sys.argv[2]
    prefix = sys.argv[3] if len(sys.argv) > 3 else re.sub(r"\W+", "-", path.split("/")[-1])
    first, last = 1, 10 ** 9
    if len(sys.argv) > 4:
        first, last = (int(x) for x in sys.argv[4].split("-"))
    lines = open(path, encoding="utf-8").read().split("\n")
    text = "\n".join(lines)
    print("# Derived from %s by derive.py; raw candidates." % path)
    for no, line in enumerate(lines, 1):
        if not first <= no <= last or text.count(line) != 1:
            continue
        variants = list(mutations(line))
        # A guarded early exit: the guard made false drops it.
        nxt = lines[no].strip() if no < len(lines) else ""
        g = re.match(r"(\s*if \()(.*)\)$", code_part(line))
        if g and re.match(r"(return\b|break;|continue;)", nxt):
            variants.append(("drop", line[:len(g.group(1))] + "false)"))
        for k, (kind, new) in enumerate(variants):
            if new == line:
                continue
            print("\nname: %s-%d-%s-%d" % (prefix, no, kind, k))
            print("file: %s" % path)
            print("find: %s" % line)
            print("replace: %s" % new)
            print("test: %s" % test)


if __name__ == "__main__":
    main()
