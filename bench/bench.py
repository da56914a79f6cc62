#!/usr/bin/env python3
"""Measures the programs that bench/run.sh built, under wine64, and prints the table.

    bench/bench.py WORK_DIR [--rounds N] [--no-growth] [--no-wizard] [--display :N]

Each run gets a fresh copy of the template prefix, whose wineserver is started beforehand
together with one idle program, so that Wine's own services are up and quiet when the program
starts; `wineserver -k` ends it afterwards. With the server running, `wine64 PROGRAM` becomes the
Windows program itself, so the wine64 process is what is measured: its wall time, its peak
resident set (the working set as Linux sees it) and its user+system CPU, from wait4() in the
small helper `measure`; and the CPU that the wineserver spent meanwhile, from /proc. All programs
run interleaved, round by round. Every silent run is checked afterwards (the payload's files byte
for byte and dated, the shortcuts, the registry values, as far as that program makes them); a
run that fails its check does not count.

The table goes to the standard output and to WORK_DIR/last-table.txt; every figure of every run
to WORK_DIR/last-results.json.
"""
import argparse
import calendar
import hashlib
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import time

from manifest import PROGRAM_RECORDS, manifest_records

WINE64 = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
PROGRAM_FOLDER = "Program Files/Corvelle/"
PUBLIC_FOLDER = "ProgramData/Corvelle/Public/"
SETTLE_LIMIT = 5.0  # seconds to wait for a new session to fall quiet
RUN_LIMIT = 120     # seconds before a run counts as hung

DEST = "C:\\Program Files\\Corvelle"
# What verify.exe prints after a complete silent installation into the default folder.
EXPECTED_WINDOWS_STATE = sorted([
    f"link programs {DEST}\\cwp.exe|{DEST}",
    f"link desktop {DEST}\\cwp.exe|{DEST}",
    f"value settings MAINDIR=sz:{DEST}",
    "value settings INSTALLTOALL=dword:1",
    "value settings DSKSHORTCUT=dword:1",
    "value settings LAUNCH=dword:1",
    f"value uninstall DisplayIcon=sz:{DEST}\\cwp.exe",
    "value uninstall DisplayName=sz:Traitement de texte Corvelle",
    "value uninstall DisplayVersion=sz:5.0.0.12",
    "value uninstall EstimatedSize=dword:3072",
    "value uninstall Publisher=sz:The Corvelle Word Processor Team",
    f'value uninstall UninstallString=sz:"{DEST}\\cwp.exe" -ui',
    f'value uninstall QuietUninstallString=sz:"{DEST}\\cwp.exe" -ui /S',
    f"value uninstall InstallLocation=sz:{DEST}",
    "value uninstall NoModify=dword:1",
    "value uninstall NoRepair=dword:1",
])

# What a program's run leaves, and so what its check looks at.
NOTHING, FILES, EVERYTHING = "nothing", "files", "files, shortcuts, registry"


class Program:
    """One program to measure: its command line, its payload's scale and what its run leaves."""

    def __init__(self, key, label, path, args=(), scale=1, leaves=EVERYTHING):
        self.key, self.label, self.path, self.args = key, label, path, list(args)
        self.scale, self.leaves = scale, leaves


# --- Sessions: a fresh prefix with its server -------------------------------------------------

def fresh_prefix(template, prefix):
    """A copy of the template prefix; Wine's own system folders, which no run writes, are shared
    with the template through hard links."""
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(os.path.join(prefix, "drive_c", "windows"))
    copies = [(os.path.join(template, e), prefix, "-a") for e in os.listdir(template) if e != "drive_c"]
    drive = os.path.join(template, "drive_c")
    copies += [(os.path.join(drive, e), os.path.join(prefix, "drive_c"), "-a") for e in os.listdir(drive)
               if e != "windows"]
    windows = os.path.join(drive, "windows")
    copies += [(os.path.join(windows, e), os.path.join(prefix, "drive_c", "windows"),
                "-al" if e in ("system32", "syswow64", "winsxs") else "-a") for e in os.listdir(windows)]
    for source, target, mode in copies:
        subprocess.run(["cp", mode, source, target], check=True)


def wine_env(prefix, display=None):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, HOME=os.path.join(prefix, ".home"), WINEDEBUG="-all", TZ="UTC",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    if display:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    return env


def cpu_seconds(pid):
    """CPU time the process has used so far, from the scheduler's own count (nanoseconds)."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except OSError:
        return 0.0


class Session:
    """A fresh prefix with its wineserver and one idle program running; close() ends it all."""

    def __init__(self, template, prefix, tools, display=None):
        self.prefix, self.env = prefix, wine_env(prefix, display)
        self.measure = os.path.join(tools, "measure")
        self.server = self.idle = None
        if os.path.isdir(prefix):
            # A benchmark cut short may have left its server running there.
            subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fresh_prefix(template, prefix)
        try:
            self.server = subprocess.Popen([WINESERVER, "-f", "-p"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.idle = subprocess.Popen([WINE64, os.path.join(tools, "idle.exe")], env=self.env,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            ready, _, _ = select.select([self.idle.stdout], [], [], 60)
            if not ready or self.idle.stdout.readline().strip() != b"ready":
                raise RuntimeError("the idle program did not start in " + prefix)
            self.settle()
        except BaseException:
            self.close()
            raise

    def settle(self):
        """Waits until the server has used under 1% of a CPU for 0.2 s: the services that the
        first program of a session starts are up. (An idle session still costs the server a
        fraction of a millisecond now and then: Wine's device services poll.)"""
        deadline = time.monotonic() + SETTLE_LIMIT
        last = cpu_seconds(self.server.pid)
        while time.monotonic() < deadline:
            time.sleep(0.2)
            now = cpu_seconds(self.server.pid)
            if now - last < 0.002:
                return
            last = now

    def run(self, argv, stdout=subprocess.DEVNULL):
        """Runs argv as a Windows program through `measure`: a dict of its exit code, wall time
        (s), peak resident set (MB), CPU (s), the server's CPU meanwhile (s), and `problem`."""
        server_before = cpu_seconds(self.server.pid)
        report_path = os.path.join(self.prefix, "measure.txt")
        # The report goes to a file: a program started by the one measured inherits the error
        # output and would hold a pipe open.
        with open(report_path, "wb") as report:
            child = subprocess.Popen([self.measure, WINE64] + argv, env=self.env, stdout=stdout, stderr=report)
            try:
                child.wait(timeout=RUN_LIMIT)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
                return dict(exit=-1, problem=f"did not end within {RUN_LIMIT} s")
        server = cpu_seconds(self.server.pid) - server_before
        with open(report_path, encoding="utf-8", errors="replace") as report:
            lines = [line for line in report if line.startswith("measure: exit=")]
        if not lines:
            return dict(exit=-1, problem="no measurement")
        values = dict(field.split("=") for field in lines[-1].split()[1:])
        return dict(exit=int(values["exit"]), wall=int(values["wall_ns"]) / 1e9, rss=int(values["maxrss_kb"]) / 1024,
                    cpu=(int(values["user_us"]) + int(values["system_us"])) / 1e6, server=server, problem=None)

    def capture(self, argv):
        """The standard output of a Windows program run in this prefix (not measured)."""
        done = subprocess.run([WINE64] + argv, env=self.env, capture_output=True, timeout=RUN_LIMIT)
        return done.stdout.decode("utf-8", "replace")

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for process in (self.idle, self.server):
            if process is None:
                continue
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.prefix, ignore_errors=True)


# --- Checks -------------------------------------------------------------------------------------

def payload_expectations(payload):
    """(path under drive_c, SHA-256, last-write time) of every payload record."""
    records = []
    for name, source, stamp in manifest_records(payload):
        folder = PROGRAM_FOLDER if name in PROGRAM_RECORDS else PUBLIC_FOLDER
        with open(os.path.join(payload, source), "rb") as data:
            digest = hashlib.sha256(data.read()).hexdigest()
        records.append((folder + name.replace("\\", "/"), digest,
                        calendar.timegm(time.strptime(stamp, "%Y-%m-%d %H:%M:%S"))))
    return records


def check_files(prefix, expectations):
    """Why the installed files differ from the payload, or None."""
    drive = os.path.join(prefix, "drive_c")
    for path, digest, stamp in expectations:
        full = os.path.join(drive, path)
        if not os.path.isfile(full):
            return f"missing {path}"
        with open(full, "rb") as f:
            if hashlib.sha256(f.read()).hexdigest() != digest:
                return f"{path} differs from the payload"
        if int(os.stat(full).st_mtime) != stamp:
            return f"{path} is not dated as the manifest says"
    return None


def check_windows_state(session, tools):
    """Why the shortcuts or the registry values differ from a complete installation, or None."""
    lines = sorted(line.strip() for line in session.capture([os.path.join(tools, "verify.exe")]).splitlines()
                   if line.strip())
    if lines == EXPECTED_WINDOWS_STATE:
        return None
    wrong = sorted(set(lines) ^ set(EXPECTED_WINDOWS_STATE))
    return "shortcuts or registry not as expected: " + "; ".join(wrong[:3])


# --- Runs ---------------------------------------------------------------------------------------

def silent_run(program, args, expectations):
    session = Session(args.template, os.path.join(args.work, "run"), args.tools)
    try:
        run = session.run([program.path] + program.args)
        if run["problem"] is None and run["exit"] != 0:
            run["problem"] = f"exit code {run['exit']}"
        if run["problem"] is None and program.leaves != NOTHING:
            run["problem"] = check_files(session.prefix, expectations[program.scale])
        if run["problem"] is None and program.leaves == EVERYTHING:
            run["problem"] = check_windows_state(session, args.tools)
        return run
    finally:
        session.close()


def wizard_run(target, mode, args):
    """One start of a window program through the launcher (mode idle or poll): milliseconds from
    CreateProcess to the window, and for the empty window the end of its first paint."""
    session = Session(args.template_x11, os.path.join(args.work, "run"), args.tools, display=args.display)
    try:
        out_path = os.path.join(session.prefix, "launcher.out")
        argv = [os.path.join(args.tools, "launcher.exe"), mode, target]
        if target.endswith("empty_window.exe"):
            argv.append("C:\\paint_stamp.txt")
        # The program started inherits the output: it is read from a file once the launcher ends.
        with open(out_path, "wb") as out:
            code = session.run(argv, stdout=out)["exit"]
        values = {}
        with open(out_path) as f:
            for line in f:
                key, _, value = line.partition(" ")
                values[key] = int(value)
        if code != 0 or not {"start", "ready", "frequency"} <= values.keys():
            return dict(problem=f"launcher exit code {code}")

        def ms(counter):
            return (counter - values["start"]) * 1000 / values["frequency"]

        result = dict(ms=ms(values["ready"]), problem=None)
        if "shown" in values:
            result["shown_ms"] = ms(values["shown"])
        stamp = os.path.join(session.prefix, "drive_c", "paint_stamp.txt")
        if os.path.isfile(stamp):
            with open(stamp) as f:
                result["painted_ms"] = ms(int(f.read()))
        return result
    finally:
        session.close()


def rotated(items, round_index):
    """The round's order: each round starts one program later, so none always runs first."""
    shift = round_index % len(items)
    return items[shift:] + items[:shift]


# --- Figures ------------------------------------------------------------------------------------

def valid(runs):
    return [run for run in runs if run.get("problem") is None]


def median_of(runs, field):
    values = [run[field] for run in valid(runs)]
    return statistics.median(values) if values else None


def paired_ratio(results, a, b, field):
    """(median, min, max) over the rounds of a's figure divided by b's in the same round, only
    rounds where both runs count; None without any."""
    ratios = [x[field] / y[field] for x, y in zip(results[a], results[b])
              if x.get("problem") is None and y.get("problem") is None and y[field] > 0]
    return (statistics.median(ratios), min(ratios), max(ratios)) if ratios else None


def plural(count, noun):
    return f"{count} {noun}" + ("" if count == 1 else "s")


def fmt(value, unit="", digits=3):
    return "—" if value is None else f"{value:.{digits}f}{unit}"


def span(runs, field, digits):
    good = [run[field] for run in valid(runs)]
    return f"[{min(good):.{digits}f}–{max(good):.{digits}f}]" if good else ""


def program_table(programs, results):
    lines = [f"  {'program':<36} {'wall median':>11} {'[min–max]':>15} {'peak WS':>9} {'CPU':>8} "
             f"{'server CPU':>10} {'counted':>8}"]
    for program in programs:
        runs = results[program.key]
        lines.append(f"  {program.label:<36} {fmt(median_of(runs, 'wall'), ' s'):>11} {span(runs, 'wall', 3):>15} "
                     f"{fmt(median_of(runs, 'rss'), ' MB', 1):>9} {fmt(median_of(runs, 'cpu'), ' s'):>8} "
                     f"{fmt(median_of(runs, 'server'), ' s'):>10} {len(valid(runs)):>5}/{len(runs)}")
    return lines


def ratio_table(results, pairs):
    lines = [f"  {'':<36} {'wall [min–max]':>22} {'CPU':>7} {'peak WS':>8}"]
    for label, a, b in pairs:
        wall = paired_ratio(results, a, b, "wall")
        cpu = paired_ratio(results, a, b, "cpu")
        rss = paired_ratio(results, a, b, "rss")
        wall_text = f"{wall[0]:.2f} [{wall[1]:.2f}–{wall[2]:.2f}]" if wall else "—"
        lines.append(f"  {label:<36} {wall_text:>22} {fmt(cpu and cpu[0], '', 2):>7} "
                     f"{fmt(rss and rss[0], '', 2):>8}")
    return lines


def payload_size(payload):
    """(MB, files) of a payload folder."""
    total = count = 0
    for folder, _, files in os.walk(payload):
        for name in files:
            if name != "payload.manifest":
                total += os.path.getsize(os.path.join(folder, name))
                count += 1
    return total / 1e6, count


def wizard_table(wizard, rounds):
    lines = [f"Time to the wizard on screen (Xvfb, Wine's X11 driver), {plural(rounds, 'round')}: from CreateProcess to "
             "the end of the first paint (WaitForInputIdle)",
             f"  {'program':<36} {'median':>8} {'[min–max]':>11} {'counted':>8}   "
             f"{'polled runs: shown':>18} {'idle':>8} {'in order':>9}"]
    for who, label in (("ours", "ours: setup.exe (no /S)"), ("empty", "an empty Win32 window")):
        runs, polled = wizard[(who, "idle")], valid(wizard[(who, "poll")])
        in_order = sum(1 for run in polled if run["shown_ms"] <= run["ms"])
        lines.append(f"  {label:<36} {fmt(median_of(runs, 'ms'), ' ms', 0):>8} {span(runs, 'ms', 0):>11} "
                     f"{len(valid(runs)):>5}/{len(runs)}   "
                     f"{fmt(median_of(polled, 'shown_ms'), ' ms', 0):>18} {fmt(median_of(polled, 'ms'), ' ms', 0):>8} "
                     f"{in_order:>6}/{len(wizard[(who, 'poll')])}")
    ratio = paired_ratio({"ours": wizard[("ours", "idle")], "empty": wizard[("empty", "idle")]}, "ours", "empty", "ms")
    lines.append("  ours / empty window, per round: "
                 + (f"{ratio[0]:.2f} [{ratio[1]:.2f}–{ratio[2]:.2f}]" if ratio else "—"))
    gaps = [run["ms"] - run["painted_ms"] for run in valid(wizard[("empty", "idle")]) if "painted_ms" in run]
    if gaps:
        lines.append(f"  check: WaitForInputIdle returned {statistics.median(gaps):.1f} ms (median; "
                     f"{min(gaps):.1f} to {max(gaps):.1f}) after the end of the empty window's first paint")
    return lines


def not_counted(labels, results):
    lines = []
    for key, runs in results.items():
        for index, run in enumerate(runs):
            if run.get("problem"):
                lines.append(f"  not counted: {labels[key]}, round {index + 1}: {run['problem']}")
    return lines


# --- The benchmark ------------------------------------------------------------------------------

def program_lists(work, growth):
    """The silent programs of the first payload, and those of the growth payload (or none)."""
    def at(*parts):
        return os.path.join(work, *parts)

    first = [
        Program("ours", "ours: setup.exe /S", at("setup-1", "setup.exe"), ["/S"]),
        Program("nsis", "NSIS zlib, a stream per file, /S", at("peer-1", "peer_stream.exe"), ["/S"]),
        Program("nsis_solid", "NSIS zlib solid, /S", at("peer-1", "peer_solid.exe"), ["/S"]),
        Program("start", "floor (0): start and exit", at("floors-1", "start_only.exe"), leaves=NOTHING),
        Program("write", "floor (a): write only", at("floors-1", "write_only.exe"), leaves=FILES),
        Program("inflate", "floor (b): inflate, then write", at("floors-1", "inflate_write.exe"), leaves=FILES),
        Program("job", "floor (c): the whole job", at("floors-1", "whole_job.exe")),
    ]
    larger = [
        Program("ours10", "ours: setup.exe /S", at("setup-10", "setup.exe"), ["/S"], scale=10),
        Program("write10", "floor (a): write only", at("floors-10", "write_only.exe"), scale=10, leaves=FILES),
        Program("inflate10", "floor (b): inflate, then write", at("floors-10", "inflate_write.exe"), scale=10,
                leaves=FILES),
        Program("job10", "floor (c): the whole job", at("floors-10", "whole_job.exe"), scale=10),
    ]
    return first, larger if growth else []


def measure_silent(silent, args, payloads, began):
    """Every silent program once per round: {key: [run per round]}."""
    expectations = {scale: payload_expectations(path) for scale, path in payloads.items()}
    results = {program.key: [] for program in silent}
    for index in range(args.rounds):
        for program in rotated(silent, index):
            results[program.key].append(silent_run(program, args, expectations))
        print(f"bench: round {index + 1} of {args.rounds} done ({time.monotonic() - began:.0f} s)",
              file=sys.stderr, flush=True)
    return results


def measure_wizard(args, began):
    """Ours and the empty window started through the launcher, each way of waiting, once per
    round: {(who, mode): [run per round]}."""
    starts = [(who, mode, path) for mode in ("idle", "poll")
              for who, path in (("ours", os.path.join(args.work, "setup-1", "setup.exe")),
                                ("empty", os.path.join(args.tools, "empty_window.exe")))]
    wizard = {(who, mode): [] for who, mode, _ in starts}
    for index in range(args.rounds):
        for who, mode, path in rotated(starts, index):
            wizard[(who, mode)].append(wizard_run(path, mode, args))
        print(f"bench: wizard round {index + 1} of {args.rounds} done ({time.monotonic() - began:.0f} s)",
              file=sys.stderr, flush=True)
    return wizard


def measure_planning(args):
    """The uninstaller's planning from an Install.log and from an Update.log of 8,000 lines each,
    in a session of its own: {"install_log": {...}, "update_log": {...}} from the program's
    lines, or {"problem": ...}."""
    session = Session(args.template, os.path.join(args.work, "run"), args.tools)
    try:
        output = session.capture([os.path.join(args.work, "setup-1", "uninstall_planning.exe"), "8000", "5"])
    except subprocess.TimeoutExpired:
        return {"problem": f"did not end within {RUN_LIMIT} s"}
    finally:
        session.close()
    planning = {}
    for line in output.splitlines():
        kind, *fields = line.split()
        planning[kind] = dict(field.split("=") for field in fields)
    if set(planning) != {"install_log", "update_log"}:
        return {"problem": "unexpected output: " + output.strip()[:200]}
    return planning


def planning_table(planning):
    """The lines of the uninstaller's planning times."""
    out = ["Uninstaller: planning from long logs (median of 5 plans, not a test's limit)"]
    if "problem" in planning:
        return out + ["  not measured: " + planning["problem"]]
    for kind, label in (("install_log", "Install.log"), ("update_log", "Update.log")):
        p = planning[kind]
        out.append(f"  {label}: {p['lines']} lines, {int(p['bytes']) / 1024:.0f} KB, {p['items']} items planned: "
                   f"{float(p['median_ms']):.0f} ms")
    return out


def report(first, larger, payloads, results, wizard, rounds):
    """The table's lines."""
    size, count = payload_size(payloads[1])
    out = ["", f"Silent installation under wine64, payload {size:.2f} MB in {count} files, {plural(rounds, 'round')} "
               "(a fresh prefix per run)"]
    out += program_table(first, results)
    out += ["", "Ours against the others: median over the rounds of the ratio within a round (below 1: ours "
                "faster or smaller)"]
    out += ratio_table(results, [("ours / NSIS zlib, a stream per file", "ours", "nsis"),
                                 ("ours / NSIS zlib solid", "ours", "nsis_solid"),
                                 ("ours / floor (b) inflate, then write", "ours", "inflate"),
                                 ("ours / floor (c) the whole job", "ours", "job")])
    if larger:
        size, count = payload_size(payloads[10])
        out += ["", f"Growth: payload {size:.2f} MB in {count} files (ten times larger)"]
        out += program_table(larger, results)
        out += ["", "  Ten times larger against the first payload, per round:"]
        out += ratio_table(results, [(program.label, program.key, program.key[:-2]) for program in larger])
        out += ["", "  Ours against the floors at ten times the payload, per round:"]
        out += ratio_table(results, [("ours / floor (b) inflate, then write", "ours10", "inflate10"),
                                     ("ours / floor (c) the whole job", "ours10", "job10")])
    if wizard:
        out += [""] + wizard_table(wizard, rounds)
    labels = {program.key: program.label + (" (x10)" if program.scale == 10 else "") for program in first + larger}
    labels.update({f"{who} {mode}": f"time to the window, {who} ({mode})" for who, mode in wizard})
    out += [""] + not_counted(labels, dict(results, **{f"{who} {mode}": runs for (who, mode), runs in wizard.items()}))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("work")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--no-growth", action="store_true")
    parser.add_argument("--no-wizard", action="store_true")
    parser.add_argument("--display", help="the X display (Xvfb) of the wizard runs")
    args = parser.parse_args()
    if args.rounds < 1:
        sys.exit("bench: --rounds must be 1 or more")
    if not args.no_wizard and not args.display:
        sys.exit("bench: the wizard runs need --display")
    work = args.work = os.path.abspath(args.work)
    args.tools = os.path.join(work, "tools")
    args.template = os.path.join(work, "template")
    args.template_x11 = os.path.join(work, "template-x11")
    began = time.monotonic()

    first, larger = program_lists(work, not args.no_growth)
    payloads = {1: os.path.join(work, "payload-1")}
    if larger:
        payloads[10] = os.path.join(work, "payload-10")
    results = measure_silent(first + larger, args, payloads, began)
    wizard = {} if args.no_wizard else measure_wizard(args, began)

    planning = measure_planning(args)

    out = report(first, larger, payloads, results, wizard, args.rounds)
    out += [""] + planning_table(planning) + [""]
    out.append(f"Measured in {time.monotonic() - began:.0f} s.")
    table = "\n".join(out)
    print(table)
    with open(os.path.join(work, "last-table.txt"), "w", encoding="utf-8") as f:
        f.write(table + "\n")
    all_runs = dict(results, **{f"{who} {mode}": runs for (who, mode), runs in wizard.items()})
    all_runs["uninstall planning"] = planning
    with open(os.path.join(work, "last-results.json"), "w", encoding="utf-8") as f:
        json.dump(all_runs, f, indent=1)


if __name__ == "__main__":
    main()
