#!/usr/bin/env python3
"""Runs the benchmarks and writes the report: BUILD/bin/kivo-bench (time,
as ratios within one run), BUILD/bin/kivo-bench-counts under callgrind
(instructions) and on its own (live counts), kivo-host list under callgrind
(start-up). With --windows, the figures of kivo-bench-wine's run under Wine
(rows 1, 3 and 5 on the windows-i686 deliverables) stand beside the Linux
ones. Writes OUT/report.md, OUT/ratios.png and the raw results beside.

usage: bench_report.py BUILD OUT [--repetitions N] [--pictures N] [--windows RESULTS.json]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import callgrind_costs  # noqa: E402
import ratio_chart  # noqa: E402

# Timed by the wall clock: ffmpeg runs in a process of its own.
WALL_CLOCK = {"AnimationCompressorFrames", "FfmpegQtrleFrames"}
PENDING = 3  # exit status of a counting scenario whose work is not there yet
CALLS_PER_ITERATION = 1000  # of the entry loops in one benchmark iteration


class Figure:
    """One row of the report: a measured value against its goal."""

    def __init__(self, name, goal_text, value=None, met=None, unit="", note="", pending=None, charted=None):
        self.name, self.goal_text, self.value, self.met = name, goal_text, value, met
        self.unit, self.note, self.pending, self.charted = unit, note, pending, charted
        self.windows = None  # the same figure on windows-i686, where the report gives one

    def status(self):
        if self.pending:
            return "pending"
        if self.met is None:
            return "reported"
        return "met" if self.met else "**missed**"

    def shown_value(self):
        if self.pending:
            return "pending: " + self.pending
        if isinstance(self.value, float):
            return f"{self.value:.3g}{self.unit}"
        return f"{self.value}{self.unit}"


# ---- running ---------------------------------------------------------------------------------

def run_timings(build, out, repetitions):
    results = os.path.join(out, "timing.json")
    subprocess.run([os.path.join(build, "bin", "kivo-bench"), f"--benchmark_out={results}",
                    "--benchmark_out_format=json", f"--benchmark_repetitions={repetitions}",
                    "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2"],
                   check=True, stdout=open(os.path.join(out, "timing.txt"), "w"))
    with open(results) as file:
        runs = json.load(file)["benchmarks"]
    medians, errors, counters = {}, {}, {}
    times = {}
    for run in runs:
        if run.get("run_type") != "iteration":
            continue
        name = "/".join(part for part in run["run_name"].split("/")
                        if not part.startswith(("iterations:", "real_time", "min_time:", "repeats:")))
        if run.get("error_occurred"):
            errors[name] = run.get("error_message", "failed")
            continue
        times.setdefault(name, []).append(run["real_time"] if name in WALL_CLOCK else run["cpu_time"])
        counters[name] = run
    for name, values in times.items():
        medians[name] = statistics.median(values)
    return medians, errors, counters


def counting(build, scenario, count, callgrind_out=None, toggle=None):
    """A counting scenario, under callgrind when toggle names what to collect."""
    program = [os.path.join(build, "bin", "kivo-bench-counts"), scenario, str(count)]
    if toggle:
        program = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={callgrind_out}",
                   f"--toggle-collect={toggle}"] + program
    done = subprocess.run(program, capture_output=True, text=True)
    lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
    answer = json.loads(lines[-1]) if lines else {"pending": "no answer: " + done.stderr.strip()[-200:]}
    if done.returncode not in (0, PENDING) and "pending" not in answer:
        answer = {"pending": f"failed (status {done.returncode}): {done.stderr.strip()[-200:]}"}
    costs = callgrind_costs.read(callgrind_out) if toggle and "pending" not in answer else None
    return answer, costs


def instructions_per_call(build, out, scenario, count, toggle):
    answer, costs = counting(build, scenario, count, os.path.join(out, "callgrind", scenario + ".out"), toggle)
    if "pending" in answer:
        return None, answer, None
    return costs.total / count, answer, costs


def start_up(build, out, plugin):
    path = os.path.join(out, "callgrind", f"start-up-{plugin}.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={path}",
                    "--toggle-collect=KIVOPluginMain", os.path.join(build, "bin", "kivo-host"), "list", plugin],
                   check=True, capture_output=True)
    return callgrind_costs.read(path)


# ---- figures ---------------------------------------------------------------------------------

def ratio_figure(name, goal, medians, errors, numerator, denominator, at_most=True, note=""):
    missing = [n for n in (numerator, denominator) if n not in medians]
    if missing:
        why = "; ".join(dict.fromkeys(errors.get(n, errors.get("*", "not run")) for n in missing))
        return Figure(name, goal_text(goal, at_most, "x"), pending=why.replace("pending: ", ""))
    value = medians[numerator] / medians[denominator]
    return ratio(name, value, goal, at_most, note)


def goal_text(goal, at_most, unit):
    return ("≤ " if at_most else "≥ ") + f"{goal:g}{unit}"


def ratio(name, value, goal, at_most=True, note=""):
    met = value <= goal if at_most else value >= goal
    return Figure(name, goal_text(goal, at_most, "x"), value, met, "x", note, charted=(value, goal, at_most))


# What "direct" is for a QuickTime operation: the way every QuickTime for
# Windows program reaches it, so that the figure is Movora's own cost.
QUICKTIME_DIRECT = ("HLock through the client library's stub (mov eax, selector; jmp [dispatcher]); "
                    "both ways reach the substitute's theQuickTimeDispatcher and its HLock on a live handle")


def slot_figures(build, out, medians, errors, windows, what, direct_way, scenario, loops, timings, shared=()):
    """Time and instructions of one call the plug-in's way (loops[0], timings[0]) against the direct way,
    the time on windows-i686 too. shared: (label, callee pattern) of the work both ways reach alike,
    whose instructions the note gives."""
    time = ratio_figure(f"{what}: time against a direct call", 1.10, medians, errors, *timings)
    if time.value is not None:
        time.note = f"direct: {direct_way}; {medians[timings[0]] / CALLS_PER_ITERATION:.3g} against " \
                    f"{medians[timings[1]] / CALLS_PER_ITERATION:.3g} ns per call"
    time.windows = ratio_figure(time.name, 1.10, *windows, *timings)
    if time.windows.value is not None:
        time.windows.note = f"{windows[0][timings[0]]:.3g} against {windows[0][timings[1]]:.3g} ns per call"
    calls = 100000
    through, answer, costs = instructions_per_call(build, out, scenario, calls, loops[0])
    direct, direct_answer, _ = instructions_per_call(build, out, scenario + "-direct", calls, loops[1])
    name = f"{what}: extra instructions per call"
    if through is None or direct is None:
        return [time, Figure(name, "≤ 4", pending=(answer if through is None else direct_answer)["pending"])]
    extra = round(through - direct, 2)
    note = f"{through:.1f} against {direct:.1f} instructions per call"
    alike = [f"{label} {costs.inclusive_matching(pattern) / calls:.1f}" for label, pattern in shared]
    if alike:
        note += "; of these, both ways spend alike: " + ", ".join(alike)
    return [time, Figure(name, "≤ 4", extra, extra <= 4, note=note)]


def filter_time_figure(medians, errors):
    """The filter's own time (the controller's action with it less the action without) against the
    host's GetEventInstance called directly."""
    name = "ActionFilterProcedure without a handler: time against a direct GetEventInstance"
    timings = ("ActionWithFilter", "ActionWithoutFilter", "ActionFilterDirectLookup")
    if not all(n in medians for n in timings):
        return ratio_figure(name, 1.5, medians, errors, timings[0], timings[2])
    with_filter, without, lookup = (medians[n] for n in timings)
    return ratio(name, (with_filter - without) / lookup, 1.5,
                 note=f"the filter's time is the controller's action with it less the action without: "
                      f"{with_filter:.3g} less {without:.3g} against {lookup:.3g} ns")


def filter_figures(build, out, medians, errors, windows):
    figures = [filter_time_figure(medians, errors)]
    figures[0].windows = filter_time_figure(*windows)
    calls = 20000
    # The procedure alone: the filter class's own functions name it as a template argument.
    procedure, answer, costs = instructions_per_call(build, out, "action-filter", calls, "*::ActionFilterProcedure(*")
    lookup, _, _ = instructions_per_call(build, out, "event-lookup", calls, "*entry::GetEventInstance*")
    name = "ActionFilterProcedure without a handler: instructions against a direct GetEventInstance"
    if procedure is None or lookup is None:
        figures.append(Figure(name, "≤ 1.5x", pending=answer.get("pending", "not run")))
        figures.append(Figure("ActionFilterProcedure without a handler: made per call", "0",
                              pending=answer.get("pending", "not run")))
    elif costs.calls_matching(r"ActionFilterProcedure") == 0:
        figures.append(Figure(name, "≤ 1.5x", pending="no function named ActionFilterProcedure was called"))
    else:
        figures.append(ratio(name, procedure / lookup, 1.5,
                             note=f"{procedure:.1f} against {lookup:.1f} instructions per call"))
        made = answer["host_strings"] + answer["host_objects"] + answer["host_references"]
        allocations = costs.calls_from(r"Movora", r"^(malloc|calloc|realloc|operator new)")
        figures.append(Figure("ActionFilterProcedure without a handler: strings, objects, references and "
                              f"allocations made over {calls} actions", "0", made + allocations,
                              made + allocations == 0))
    status, answer, costs = instructions_per_call(build, out, "status-filter", calls, "*::StatusFilterProcedure(*")
    name = "StatusFilterProcedure for an action other than 69: instructions per call"
    if status is None:
        figures.append(Figure(name, "≤ 10 (a handful)", pending=answer["pending"]))
    elif costs.calls_matching(r"StatusFilterProcedure") == 0:
        figures.append(Figure(name, "≤ 10 (a handful)", pending="no function named StatusFilterProcedure was called"))
    else:
        figures.append(Figure(name, "≤ 10 (a handful)", round(status, 1), status <= 10))
    return figures


QUICKTIME_MAKERS = (r"^(NewHandle|NewHandleClear|NewPtr|NewPtrClear|NewGWorld|PtrToHand|HandToHand|"
                    r"OpenComponent|OpenAComponent|OpenDefaultComponent|OpenADefaultComponent|QTNewAtomContainer|"
                    r"NewMovie\w*|CF\w*Create\w*)$")


def picture_figures(build, out, medians, errors, pictures):
    figures = []
    name = f"AddPicture 640x480: QuickTime objects left live after {pictures} pictures, and failures"
    answer, _ = counting(build, "add-picture-live", pictures)
    if "pending" in answer:
        figures.append(Figure(name, "0", pending=answer["pending"]))
        figures.append(Figure("AddPicture 640x480: host strings, objects, references per picture",
                              "≤ 1 string, 0 objects, 0 references", pending=answer["pending"]))
    else:
        grown = sum(max(0, a - b) for a, b in zip(answer["live_after"], answer["live_before"]))
        figures.append(Figure(name, "0", grown + answer["failures"], grown + answer["failures"] == 0,
                              note=f"live by kind before {answer['live_before']}, after {answer['live_after']}"))
        per = {k: answer["host_" + k] / pictures for k in ("strings", "objects", "references")}
        figures.append(Figure("AddPicture 640x480: host strings, objects, references per picture",
                              "≤ 1 string, 0 objects, 0 references",
                              f"{per['strings']:g} / {per['objects']:g} / {per['references']:g}",
                              per["strings"] <= 1 and per["objects"] == 0 and per["references"] == 0,
                              note="the one string allowed is the compressor type's conversion"))
    counted = 10
    _, answer, costs = instructions_per_call(build, out, "add-picture", counted, "*AddPicture*")
    name = f"AddPicture 640x480: allocations and QuickTime objects made by Movora over {counted} pictures"
    if costs is None:
        figures.append(Figure(name, "0", pending=answer["pending"]))
    else:
        made = (costs.calls_from(r"Movora", r"^(malloc|calloc|realloc|operator new)") +
                costs.calls_from(r"Movora", QUICKTIME_MAKERS))
        figures.append(Figure(name, "0", made, made == 0))
    figures.append(ratio_figure("AddPicture 640x480: time against the same QuickTime calls made directly", 1.05,
                                medians, errors, "AddPictureThroughPlugin", "AddPictureDirect",
                                note="direct: AddPicture's QuickTime calls in its order, through the substitute's "
                                     "client stubs"))
    return figures


def open_figure(medians, errors):
    return ratio_figure("OpenMovieFromStringZVK: 200 MB movie against 1 MB with the same header", 1.5,
                        medians, errors, "OpenMovieFromString/200", "OpenMovieFromString/1")


def compressor_figures(medians, errors, counters):
    ours, theirs = "AnimationCompressorFrames", "FfmpegQtrleFrames"
    if ours not in medians or theirs not in medians:
        why = errors.get(ours) or errors.get(theirs) or "not run"
        why = why.replace("pending: ", "")
        return [Figure("Animation compressor: frames per second against ffmpeg qtrle", "≥ 1x", pending=why),
                Figure("Animation compressor: compressed size against ffmpeg qtrle", "≤ 1.25x", pending=why)]
    speed = medians[theirs] / medians[ours]  # same 300 frames: the time ratio is the inverse fps ratio
    size = counters[ours]["bytes"] / counters[theirs]["bytes"]
    return [ratio("Animation compressor: frames per second against ffmpeg qtrle", speed, 1.0, at_most=False,
                  note=f"{300 / medians[ours] * 1000:.0f} against {300 / medians[theirs] * 1000:.0f} frames/s"),
            ratio("Animation compressor: compressed size against ffmpeg qtrle", size, 1.25,
                  note=f"{counters[ours]['bytes'] / 1e6:.1f} MB against {counters[theirs]['bytes'] / 1e6:.1f} MB")]


def start_up_figures(build, out):
    figures = []
    for plugin, library in (("Tabrin", "Tabrin.so"), ("Movora", "Movora.so")):
        costs = start_up(build, out, plugin)
        own = sum(count for obj, count in costs.self_by_object.items() if obj.endswith(library))
        figures.append(Figure(f"kivo-host list {plugin}: KIVOPluginMain instructions (the plug-in's own)",
                              "reported", f"{costs.total:,} ({own:,})"))
    answer, _ = counting(build, "start-up-lookups", 0)
    most = max(answer[p]["most_lookups_of_one"] for p in ("Movora", "Tabrin"))
    figures.append(Figure("Start-up: lookups of any one host entry", "≤ 1", most, most <= 1,
                          note=", ".join(f"{p} looks up {answer[p]['names']} names" for p in ("Movora", "Tabrin"))))
    return figures


# ---- the report ------------------------------------------------------------------------------

def read_windows(path):
    """kivo-bench-wine's medians (ns per call) and errors; when it gave none, every figure's error says why."""
    if path is None:
        return {}, {"*": "not run (no --windows results)"}
    try:
        with open(path) as file:
            lines = [line for line in file if line.startswith("{")]
        results = json.loads(lines[-1])
        return results["medians"], results["errors"]
    except (OSError, ValueError, IndexError, KeyError) as error:
        return {}, {"*": f"no results in {os.path.basename(path)} ({error})"}


def windows_cell(figure):
    if figure.windows is None:
        return ""
    status = figure.windows.status()
    return figure.windows.shown_value() + ("" if status == "pending" else f" ({status})")


WINDOWS_METHOD = ("The windows-i686 column: the same workloads built by mingw-w64 (Release, -O2) as the "
                  "deliverables are, the loops in DLLs compiled as the plug-ins are, Movora.dll loaded by the "
                  "simulated host and QuickTime.qts reached through its dispatcher, run under Wine. Google "
                  "Benchmark is not built for mingw, so kivo-bench-wine times them with a loop of its own: the "
                  "workloads of one figure in interleaved rounds, each round the best of 3 batches of about 5 ms "
                  "each, the median over 21 rounds; the ratio is of two figures of that one run. The goals are "
                  "set for linux-i686; the Windows figures are held against the same goals only for comparison.")


def write_report(out, figures, chart):
    lines = ["# Benchmarks of the plug-ins' own costs", "",
             "Times are medians over repetitions interleaved in one run of Google Benchmark (linux-i686, "
             "32-bit, -O2), given as ratios of two figures of that run; instructions are counted by callgrind.",
             "", WINDOWS_METHOD, "",
             "| # | figure | goal | measured (linux-i686) | | windows-i686 under Wine |",
             "|---|---|---|---|---|---|"]
    for number, figure in enumerate(figures, 1):
        lines.append(f"| {number} | {figure.name} | {figure.goal_text} | {figure.shown_value()} | "
                     f"{figure.status()} | {windows_cell(figure)} |")
    notes = [(n, f) for n, f in enumerate(figures, 1) if f.note and not f.pending]
    notes += [(f"{n} (windows-i686)", f.windows) for n, f in enumerate(figures, 1)
              if f.windows is not None and f.windows.note and not f.windows.pending]
    if notes:
        lines += ["", "Notes:", ""] + [f"- {n}: {f.note}" for n, f in notes]
    if chart:
        lines += ["", f"![each ratio against its goal (the line); rows by number]({os.path.basename(chart)})"]
    with open(os.path.join(out, "report.md"), "w") as file:
        file.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--pictures", type=int, default=10000)
    parser.add_argument("--windows", help="kivo-bench-wine's results (rows 1, 3 and 5 on windows-i686)")
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "callgrind"), exist_ok=True)

    medians, errors, counters = run_timings(args.build, args.out, args.repetitions)
    windows = read_windows(args.windows)
    figures = []
    figures += slot_figures(args.build, args.out, medians, errors, windows, "Host entry through its binder",
                            "the same host entry through a function pointer kept in memory", "binder",
                            ("KivoBenchLockThroughBinder", "KivoBenchLockDirectly"),
                            ("HostEntryThroughBinder", "HostEntryDirect"))
    figures += slot_figures(args.build, args.out, medians, errors, windows,
                            "QuickTime operation through its dispatcher stub", QUICKTIME_DIRECT, "quicktime",
                            ("KivoBenchHLockThroughMovora", "KivoBenchHLockThroughClientStub"),
                            ("QuickTimeThroughMovoraStub", "QuickTimeThroughClientStub"),
                            shared=(("the substitute's route lookup", r"^qts_RouteOf$"),
                                    ("its HLock", r"^HLock$")))
    figures += filter_figures(args.build, args.out, medians, errors, windows)
    figures += picture_figures(args.build, args.out, medians, errors, args.pictures)
    figures.append(open_figure(medians, errors))
    figures += compressor_figures(medians, errors, counters)
    figures += start_up_figures(args.build, args.out)

    chart = ratio_chart.write(os.path.join(args.out, "ratios.png"),
                              [(n, f.charted) for n, f in enumerate(figures, 1) if f.charted and not f.pending])
    write_report(args.out, figures, chart)
    print(open(os.path.join(args.out, "report.md")).read())


if __name__ == "__main__":
    main()
