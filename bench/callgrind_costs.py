"""Reading callgrind's output files: what each function cost and who called whom.

Only the Ir event (instructions executed) is read. A cost line that follows
a calls= line is the inclusive cost of that call and goes to the callee; any
other cost line is the current function's own cost.
"""

import collections
import re

_NAME = re.compile(r"^\((\d+)\)(?: (.*))?$")


class Costs:
    def __init__(self):
        self.total = 0
        self.self_by_object = collections.Counter()
        self.self_by_function = collections.Counter()
        self.calls_to = collections.Counter()        # callee -> calls
        self.inclusive_of = collections.Counter()    # callee -> instructions in those calls
        self.calls_from_object = collections.Counter()  # (caller object, callee) -> calls

    def functions_matching(self, pattern):
        expression = re.compile(pattern)
        return [name for name in set(self.calls_to) | set(self.self_by_function) if expression.search(name)]

    def calls_matching(self, pattern):
        return sum(self.calls_to[name] for name in self.functions_matching(pattern))

    def inclusive_matching(self, pattern):
        return sum(self.inclusive_of[name] for name in self.functions_matching(pattern))

    def calls_from(self, caller_object_pattern, callee_pattern):
        caller, callee = re.compile(caller_object_pattern), re.compile(callee_pattern)
        return sum(count for (obj, name), count in self.calls_from_object.items()
                   if caller.search(obj) and callee.search(name))


def _resolve(table, text):
    match = _NAME.match(text)
    if not match:
        return text
    number, name = match.groups()
    if name is not None:
        table[number] = name
    return table.get(number, text)


def read(path):
    costs = Costs()
    objects, files, functions = {}, {}, {}
    current_object = current_function = ""
    callee_object = callee_function = ""
    pending_call = None
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line:
                continue
            if line.startswith(("summary:", "totals:")):
                costs.total = max(costs.total, int(line.split(":", 1)[1].split()[0]))
                continue
            key, _, value = line.partition("=")
            if key == "ob":
                current_object = _resolve(objects, value)
            elif key in ("fl", "fi", "fe", "cfi", "cfl"):
                _resolve(files, value)
            elif key == "fn":
                current_function = _resolve(functions, value)
                callee_object = current_object
            elif key == "cob":
                callee_object = _resolve(objects, value)
            elif key == "cfn":
                callee_function = _resolve(functions, value)
            elif key == "calls":
                pending_call = int(value.split()[0])
            elif line[0] in "0123456789+-*":
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending_call is not None:
                    costs.calls_to[callee_function] += pending_call
                    costs.inclusive_of[callee_function] += cost
                    costs.calls_from_object[(current_object, callee_function)] += pending_call
                    pending_call = None
                    callee_object = current_object
                else:
                    costs.self_by_object[current_object] += cost
                    costs.self_by_function[current_function] += cost
    if costs.total == 0:
        costs.total = sum(costs.self_by_object.values())
    return costs
