#!/usr/bin/env python3
"""One-line mutations of the deliverables' own code, each built and tested.

Each mutation changes one line of a source under host/, media/ or toolbar/
(a constant, a comparison, a dropped call, two arguments swapped, ...),
rebuilds the linux-i686 configuration (only what the change touches), runs
the suite there, and puts the line back. A mutation that no test notices
survives. The report (markdown) gives each mutation with the tests that
caught it, or why it changes nothing observable when the table says so.
A line inside #ifdef _WIN32 is built for windows-i686 only: its mutations are
listed as not tried, never as survivors.

Mutations come from two places:
  - the table (tools/mutations.tsv): mutations written by hand, one a line,
    and the reasons why some mutations change nothing observable;
  - --generate: mutations made from the sources by the operators below.

usage: tools/mutate.py [--generate] [--table FILE] [--tests REGEX] [--limit N]
                       [--report FILE] [--list] [PATH ...]
PATH: files or folders of the deliverables (default: host toolbar media).
"""

import argparse
import os
import re
import subprocess
import sys
import time
from dataclasses import dataclass, field

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# linux-i686 in a build folder of its own, where the plug-ins' warnings are
# not errors: a mutation that leaves a variable unused is still tested.
BUILD = os.path.join(ROOT, "build", "linux-i686-mutation")
CONFIGURE = ["cmake", "-S", ROOT, "-B", BUILD, "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ROOT, "cmake", "linux-i686.cmake"),
             "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DKIVO_WARNINGS_AS_ERRORS=OFF"]
TABLE = os.path.join(ROOT, "tools", "mutations.tsv")
SOURCE_SUFFIXES = (".cpp", ".h", ".def")


@dataclass
class Mutation:
    path: str          # relative to the repository's root
    line_number: int   # 1-based
    original: str      # the line as written, without its indentation
    replacement: str   # the same, mutated
    behaviour: str     # what it changes
    equivalent: str = ""  # why it changes nothing observable, when it does not
    outcome: str = ""
    caught_by: list = field(default_factory=list)

    def key(self):
        return (self.path, self.original, self.replacement)


# ---- the table ------------------------------------------------------------

def read_table(path):
    """Rows: file, line as written, replacement, what it changes, and for a
    mutation that changes nothing observable, why. Tab-separated; # comments."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, text in enumerate(table, 1):
            text = text.rstrip("\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            cells = text.split("\t")
            if len(cells) not in (4, 5):
                sys.exit(f"{path}:{number}: want 4 or 5 tab-separated cells, not {len(cells)}")
            rows.append(cells + [""] * (5 - len(cells)))
    return rows


def mutation_of_row(row, where):
    path, original, replacement, behaviour, equivalent = row
    lines = read_lines(path)
    found = [i for i, line in enumerate(lines) if line.strip() == original.strip()]
    if len(found) != 1:
        sys.exit(f"{where}: '{original}' is on {len(found)} lines of {path}, not on one")
    return Mutation(path, found[0] + 1, original.strip(), replacement.strip(), behaviour, equivalent)


# ---- generated mutations -----------------------------------------------------

COMPARISONS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
COMPARISON = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
INTEGER = re.compile(r"(?<![\w.])(0x[0-9A-Fa-f]+|\d+)(?![\w.])")
CALL_STATEMENT = re.compile(r"^([A-Za-z_][\w:]*)\(.*\);$")
TWO_ARGUMENTS = re.compile(r"\b([A-Za-z_]\w*)\(([A-Za-z_][\w.>-]*), ([A-Za-z_][\w.>-]*)\)")
KEYWORDS_NOT_CALLS = {"if", "while", "for", "switch", "return", "sizeof", "static_assert", "defined"}


def code_lines(lines):
    """(index, code) of lines that are code, outside comments and directives."""
    in_comment = False
    for i, line in enumerate(lines):
        text = line.strip()
        if in_comment:
            in_comment = "*/" not in text
            continue
        if text.startswith("/*"):
            in_comment = "*/" not in text
            continue
        if not text or text.startswith("//") or text.startswith("#") or "static_assert" in text:
            continue
        yield i, text.split("//")[0].rstrip()


def windows_only_lines(lines):
    """Indexes of the lines inside #ifdef _WIN32 (up to its #else or #endif):
    the linux-i686 build never compiles them."""
    only, stack = set(), []
    for i, line in enumerate(lines):
        text = line.strip()
        if text.startswith("#if"):
            stack.append(text in ("#ifdef _WIN32", "#if defined(_WIN32)"))
        elif text.startswith("#else") or text.startswith("#elif"):
            if stack:
                stack[-1] = False
        elif text.startswith("#endif"):
            if stack:
                stack.pop()
        elif any(stack):
            only.add(i)
    return only


def masked(code):
    """The code with comments and string literals blanked, so that nothing in
    them is taken for a constant or an operator; the same length as the code."""
    return re.sub(r'/\*.*?\*/|"(?:\\.|[^"\\])*"', lambda m: " " * len(m.group(0)), code)


# The size of one element of an array is the same for every index.
ELEMENT_SIZE = re.compile(r"sizeof \w+\[$")


def generated_mutations(path):
    lines = read_lines(path)
    mutations = []
    for i, code in code_lines(lines):
        made = []
        seen = masked(code)
        for match in COMPARISON.finditer(seen):
            op = match.group(1)
            made.append((code[:match.start()] + COMPARISONS[op] + code[match.end():],
                         f"comparison {op} made {COMPARISONS[op]}"))
        for match in INTEGER.finditer(seen):
            if ELEMENT_SIZE.search(seen[:match.start()]):
                continue
            literal = match.group(1)
            value = int(literal, 0) + 1
            text = hex(value).upper().replace("0X", "0x") if literal.lower().startswith("0x") else str(value)
            made.append((code[:match.start()] + text + code[match.end():], f"constant {literal} made {text}"))
        for word, other in (("true", "false"), ("false", "true"), ("&&", "||"), ("||", "&&")):
            pattern = re.compile(r"(?<!\w)" + re.escape(word) + r"(?!\w)")
            for match in pattern.finditer(seen):
                made.append((code[:match.start()] + other + code[match.end():], f"{word} made {other}"))
        call = CALL_STATEMENT.match(code)
        if call and call.group(1) not in KEYWORDS_NOT_CALLS:
            made.append((";", f"call of {call.group(1)} dropped"))
        for match in TWO_ARGUMENTS.finditer(seen):
            if match.group(1) in KEYWORDS_NOT_CALLS or match.group(2) == match.group(3):
                continue
            swapped = f"{match.group(1)}({match.group(3)}, {match.group(2)})"
            made.append((code[:match.start()] + swapped + code[match.end():],
                         f"arguments of {match.group(1)} swapped"))
        for replacement, behaviour in made:
            original = lines[i].strip()
            if replacement != code:
                mutations.append(Mutation(path, i + 1, original, line_with(original, code, replacement), behaviour))
    return mutations


def line_with(original, code, replacement):
    """The original line with its code part replaced (a trailing comment kept)."""
    return replacement + original[len(code):] if original.startswith(code) else replacement


# ---- files -------------------------------------------------------------------

def read_lines(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as source:
        return source.read().split("\n")


def sources_under(paths):
    found = []
    for path in paths:
        full = os.path.join(ROOT, path)
        if os.path.isfile(full):
            found.append(os.path.relpath(full, ROOT))
            continue
        for folder, _, names in sorted(os.walk(full)):
            found += [os.path.relpath(os.path.join(folder, n), ROOT) for n in sorted(names)
                      if n.endswith(SOURCE_SUFFIXES)]
    return found


def chosen(path, paths):
    return any(path == p.rstrip("/") or path.startswith(p.rstrip("/") + "/") for p in paths)


class MutatedFile:
    """The file with one line replaced, put back as it was however the block ends."""

    def __init__(self, mutation):
        self.full = os.path.join(ROOT, mutation.path)
        self.mutation = mutation

    def __enter__(self):
        with open(self.full, encoding="utf-8") as source:
            self.text = source.read()
        lines = self.text.split("\n")
        line = lines[self.mutation.line_number - 1]
        if line.strip() != self.mutation.original:
            raise RuntimeError(f"{self.mutation.path}:{self.mutation.line_number} is no longer the line to mutate")
        indent = line[:len(line) - len(line.lstrip())]
        lines[self.mutation.line_number - 1] = indent + self.mutation.replacement
        with open(self.full, "w", encoding="utf-8") as source:
            source.write("\n".join(lines))
        return self

    def __exit__(self, *exc):
        with open(self.full, "w", encoding="utf-8") as source:
            source.write(self.text)
        return False


# ---- building and testing ------------------------------------------------------

def build(jobs):
    result = subprocess.run(["cmake", "--build", BUILD, "-j", str(jobs)], capture_output=True, text=True)
    return result.returncode == 0


FAILED_LINE = re.compile(r"^\s*\d+ - (\S+) \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run|.*)\)")


def run_tests(jobs, tests, stop_early):
    command = ["ctest", "--test-dir", BUILD, "-j", str(jobs), "--timeout", "120"]
    if stop_early:
        command.append("--stop-on-failure")
    if tests:
        command += ["-R", tests]
    result = subprocess.run(command, capture_output=True, text=True)
    failed = []
    listing = False
    for line in result.stdout.splitlines():
        if line.startswith("The following tests FAILED:"):
            listing = True
            continue
        if listing:
            match = FAILED_LINE.match(line)
            if match:
                failed.append(match.group(1))
    summary = re.search(r"(\d+)% tests passed, (\d+) tests? failed out of (\d+)", result.stdout)
    if summary is None:
        return None, result.stdout[-2000:]
    if int(summary.group(2)) and not failed:
        failed = ["(a test failed; see ctest's output)"]
    return failed, ""


def try_mutation(mutation, args):
    if mutation.line_number - 1 in windows_only_lines(read_lines(mutation.path)):
        mutation.outcome = "windows only"
        return
    with MutatedFile(mutation):
        if not build(args.jobs):
            mutation.outcome = "not built"
            return
        failed, trouble = run_tests(args.jobs, args.tests, stop_early=True)
    if failed is None:
        mutation.outcome = "no test results"
        mutation.caught_by = [trouble.strip().splitlines()[-1] if trouble.strip() else "ctest gave no summary"]
    elif failed:
        mutation.outcome = "caught"
        mutation.caught_by = failed
    else:
        mutation.outcome = "equivalent" if mutation.equivalent else "SURVIVED"


# ---- the report -------------------------------------------------------------------

def cell(text):
    return text.replace("|", "\\|").replace("\n", " ")


def write_report(path, mutations, args, seconds):
    counts = {}
    for m in mutations:
        counts[m.outcome] = counts.get(m.outcome, 0) + 1
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as report:
        report.write("# Mutations of the deliverables' code\n\n")
        report.write(f"Paths: {' '.join(args.paths)}; configuration linux-i686; "
                     f"{len(mutations)} mutations in {seconds // 60}m{seconds % 60}s.\n\n")
        report.write(", ".join(f"{n} {outcome}" for outcome, n in sorted(counts.items())) + "\n\n")
        report.write("| # | where | line | mutated to | what it changes | outcome |\n|---|---|---|---|---|---|\n")
        for n, m in enumerate(mutations, 1):
            if m.outcome == "caught":
                shown = m.caught_by[:3] + ([f"and {len(m.caught_by) - 3} more"] if len(m.caught_by) > 3 else [])
                outcome = "caught by " + ", ".join(f"`{t}`" for t in shown)
            elif m.outcome == "equivalent":
                outcome = "equivalent: " + m.equivalent
            elif m.outcome == "not built":
                outcome = "not built (the compiler refuses it)"
            elif m.outcome == "windows only":
                outcome = "not tried: the line is built for windows-i686 only"
            elif m.outcome == "no test results":
                outcome = "no test results: " + "; ".join(m.caught_by)
            else:
                outcome = "**SURVIVED**"
            report.write(f"| {n} | {m.path}:{m.line_number} | `{cell(m.original)}` | `{cell(m.replacement)}` | "
                         f"{cell(m.behaviour)} | {cell(outcome)} |\n")


# ---- main ---------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("paths", nargs="*", default=["host", "toolbar", "media"])
    parser.add_argument("--generate", action="store_true", help="also mutate by the operators")
    parser.add_argument("--table", default=TABLE, help="the table of mutations (default tools/mutations.tsv)")
    parser.add_argument("--tests", help="run only the CTest entries matching this regular expression")
    parser.add_argument("--limit", type=int, help="try at most this many mutations")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--report", default=os.path.join(ROOT, "out", "mutation", "report.md"))
    parser.add_argument("--list", action="store_true", help="list the mutations and stop")
    args = parser.parse_args()

    mutations, seen = [], {}
    for number, row in enumerate(read_table(args.table) if os.path.exists(args.table) else [], 1):
        if chosen(row[0], args.paths):
            m = mutation_of_row(row, f"{args.table} row {number}")
            mutations.append(m)
            seen[m.key()] = m
    if args.generate:
        for path in sources_under(args.paths):
            for m in generated_mutations(path):
                if m.key() not in seen:
                    mutations.append(m)
                    seen[m.key()] = m
    mutations.sort(key=lambda m: (m.path, m.line_number))
    if args.limit:
        mutations = mutations[:args.limit]
    if args.list:
        for m in mutations:
            print(f"{m.path}:{m.line_number}\t{m.original}\t{m.replacement}\t{m.behaviour}")
        return 0

    started = time.time()
    if subprocess.run(CONFIGURE, capture_output=True).returncode != 0:
        sys.exit("cannot configure " + os.path.relpath(BUILD, ROOT))
    if not build(args.jobs):
        sys.exit("the unmutated code does not build")
    failed, trouble = run_tests(args.jobs, args.tests, stop_early=False)
    if failed is None or failed:
        sys.exit("the unmutated code does not pass: " + (", ".join(failed) if failed else trouble))
    print(f"{len(mutations)} mutations; the unmutated code passes", flush=True)
    try:
        for n, m in enumerate(mutations, 1):
            try_mutation(m, args)
            print(f"[{n}/{len(mutations)}] {m.path}:{m.line_number} {m.behaviour}: {m.outcome}"
                  + (f" ({m.caught_by[0]})" if m.caught_by else ""), flush=True)
    finally:
        build(args.jobs)  # the unmutated code's programs again
        tried = [m for m in mutations if m.outcome]
        write_report(args.report, tried, args, int(time.time() - started))
        print(f"report: {os.path.relpath(args.report, ROOT)}")
    return 1 if any(m.outcome == "SURVIVED" for m in mutations) else 0


if __name__ == "__main__":
    sys.exit(main())
