#!/usr/bin/env python3
"""The plug-ins' own edge coverage, from the output of a fuzzer run with
-print_coverage=1: only functions whose source lies under the plug-ins'
folders (host/, media/, toolbar/) count. Writes a report of every unreached
function and every unreached line of a reached one, with its source text,
and prints the totals.

usage: plugin_coverage.py COVERAGE_OUTPUT SOURCE_ROOT REPORT
"""
import collections
import os
import re
import sys

PLUGIN_FOLDERS = ("host", "media", "toolbar")
FUNCTION = re.compile(r"^(UN)?COVERED_FUNC: hits: (\d+) edges: (\d+)/(\d+) (.*) (\S+):(\d+)$")
UNCOVERED_PC = re.compile(r"^\s+UNCOVERED_PC: (\S+):(\d+)")

Function = collections.namedtuple("Function", "name path line reached total unreached_lines")


def plugin_path(path, root):
    relative = os.path.relpath(path, root)
    return relative if relative.split(os.sep)[0] in PLUGIN_FOLDERS else None


def read_functions(lines, root):
    functions, current = [], None
    for line in lines:
        match = FUNCTION.match(line)
        if match:
            path = plugin_path(match.group(6), root)
            current = None
            if path:
                current = Function(match.group(5), path, int(match.group(7)), int(match.group(3)),
                                   int(match.group(4)), [])
                functions.append(current)
            continue
        match = UNCOVERED_PC.match(line)
        if match and current and plugin_path(match.group(1), root) and int(match.group(2)) > 0:
            current.unreached_lines.append((plugin_path(match.group(1), root), int(match.group(2))))
    return functions


def source_line(root, path, number, cache={}):
    if path not in cache:
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                cache[path] = f.read().splitlines()
        except OSError:
            cache[path] = []
    text = cache[path]
    return text[number - 1].strip() if 0 < number <= len(text) else ""


def report(functions, root):
    out = []
    by_folder = collections.defaultdict(lambda: [0, 0])
    for f in functions:
        by_folder[f.path.split(os.sep)[0]][0] += f.reached
        by_folder[f.path.split(os.sep)[0]][1] += f.total
    reached, total = sum(f.reached for f in functions), sum(f.total for f in functions)
    out.append(f"plug-in edges reached: {reached} of {total} ({100.0 * reached / max(total, 1):.1f}%)")
    for folder in sorted(by_folder):
        r, t = by_folder[folder]
        out.append(f"  {folder + '/':9} {r:5} of {t:5} ({100.0 * r / max(t, 1):.1f}%)")
    out.append("")
    out.append("functions never reached:")
    for f in sorted((f for f in functions if f.reached == 0), key=lambda f: (f.path, f.line)):
        out.append(f"  {f.path}:{f.line}  {f.name}  ({f.total} edges)")
    out.append("")
    out.append("lines never reached in reached functions:")
    for f in sorted((f for f in functions if f.reached and f.unreached_lines), key=lambda f: (f.path, f.line)):
        out.append(f"  {f.path}:{f.line}  {f.name}  ({f.reached} of {f.total} edges)")
        for path, number in sorted(set(f.unreached_lines)):
            out.append(f"      {path}:{number}  {source_line(root, path, number)}")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    output, root, destination = sys.argv[1:]
    with open(output, encoding="utf-8", errors="replace") as f:
        functions = read_functions(f.read().splitlines(), os.path.abspath(root))
    if not functions:
        sys.exit("no coverage of the plug-ins in " + output)
    text = report(functions, os.path.abspath(root))
    with open(destination, "w", encoding="utf-8") as f:
        f.write(text)
    print(text.split("\n\n")[0])


if __name__ == "__main__":
    main()
