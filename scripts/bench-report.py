#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md and its plots (docs/images/) from the results
that scripts/bench collects: Google Benchmark JSON files (frame_bench, its
2-core run, and mesh_bench and scene_bench where they were built), the
start-up and idle figures of startup_bench, and what the script read of the
run itself (load, X server, build flags). Verdicts on the targets and the
statements about growth and about where the time goes are computed from the
figures, so they stay true when the figures change."""

import argparse
import datetime
import json
import math
import os
import re
import subprocess

FRAME_TARGET_MS = 1000.0 / 60.0
STARTUP_TARGET_RATIO = 1.5
REBUILD_TARGET_MS = 2.0
GROWTH = [3, 10, 20, 40, 60, 80]
# Frame targets as ratios to the trivial-shader limit drawn in the same run.
LIMIT_TARGETS = [
    ("filled", "Phong", 1.6),
    ("filled", "Gouraud", 2.0),
    ("outlines", "Phong", 2.0),
]
# A run counts as loaded when other work kept at least this many cores busy
# in the seconds just before or just after the frame benchmark, when no
# benchmark runs.
LOADED_AT = 1.0
# Each mesh fill against a memset of the same bytes, in plain memory:
# (mesh, benchmark report, fill benchmark, memset benchmark).
FILL_PAIRS = [
    ("sphere", "mesh_bench", "BM_SphereFillPlain", "BM_SphereMemsetPlain"),
    ("cylinder", "mesh_bench", "BM_CylinderFillPlain", "BM_CylinderMemsetPlain"),
    ("floor, n = 80", "scene_bench", "Floor80/Fill/PlainMemory", "Floor80/Memset/PlainMemory"),
    ("wavy surface, n = 80", "scene_bench", "Surface80/Fill/PlainMemory",
     "Surface80/Memset/PlainMemory"),
]
# The last report written while the fills were still hand-vectorised
# (Float4 ring tables, vector-extension index runs); the fills section
# compares with its figures where git can show it.
FILLS_BEFORE_PLAIN_LOOPS = "4209358"


def load_json(path):
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def base_name(run_name):
    """Strips the suffixes Google Benchmark adds for the run's settings."""
    return re.sub(r"(/(process_time|real_time|manual_time|iterations:\d+|repeats:\d+|min_time:[0-9.]+))+$", "",
                  run_name)


def medians(report):
    """name -> the median aggregate (or the single run when not repeated)."""
    result = {}
    if report is None:
        return result
    for entry in report.get("benchmarks", []):
        name = base_name(entry.get("run_name", entry["name"]))
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                result[name] = entry
        elif name not in result:
            result[name] = entry
    return result


def repetition_values(report, name, key):
    """The values of `key` in every repetition of benchmark `name`."""
    values = []
    for entry in (report or {}).get("benchmarks", []):
        if entry.get("run_type") == "iteration" and \
                base_name(entry.get("run_name", entry["name"])) == name and key in entry:
            values.append(entry[key])
    return values


def with_spread(report, entry, name, key, digits=2, suffix=""):
    """The median of `key` with the lowest and highest repetition beside it."""
    if entry is None or key not in entry:
        return "–"
    values = repetition_values(report, name, key)
    text = f"{entry[key]:.{digits}f}{suffix}"
    if len(values) > 1:
        text += f" ({min(values):.{digits}f}–{max(values):.{digits}f})"
    return text


def demo_ms(entry):
    return entry["demo_ms"] if entry and "demo_ms" in entry else None


def frame_rate(entry):
    ms = demo_ms(entry)
    return 1000.0 / ms if ms else None


def limit_columns(report, entry, name):
    """The limit benchmark's cells beside one frame figure: the trivial and
    unlit frames' times and the demo's ratios to them."""
    if entry is None:
        return "– | – | – | –"
    return (f"{fmt(entry.get('trivial_ms'))} | {fmt(entry.get('unlit_ms'))} | "
            f"{with_spread(report, entry, name, 'x_trivial')} | "
            f"{with_spread(report, entry, name, 'x_unlit')}")


LIMIT_HEADER = "Trivial ms | Unlit ms | × trivial | × unlit"
LIMIT_RULE = "---|---|---|---"


def read_text(path):
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read().strip()


def build_flags(compile_commands):
    """The compiler and flags the benchmark build used, from CMake's
    compile_commands.json: the command for one source of the demo, less
    include paths, outputs and the source itself."""
    commands = load_json(compile_commands) if compile_commands else None
    if not commands:
        return None
    entry = next((e for e in commands if e.get("file", "").endswith("/app/Scene.cpp")), None)
    if entry is None:
        return None
    words = entry.get("command", "").split()
    flags = []
    skip_next = False
    for word in words[1:]:
        if skip_next:
            skip_next = False
            continue
        if word in ("-o", "-c"):
            skip_next = True
            continue
        if word.startswith("-I"):
            continue
        flags.append(word)
    return os.path.basename(words[0]) if words else "?", flags


def load_statement(load):
    """How busy other work kept the machine around the frame benchmark."""
    if not load or "before" not in load:
        return None
    before = float(load["before"].split()[0])
    after = float(load["after"].split()[0]) if load.get("after") else None
    averages = (f"1-minute load average {before:.2f} just before the frame benchmark started"
                + (f" and {after:.2f} when it ended" if after is not None else "")
                + " (both count the benchmarks' own threads)")
    if "busy_before" not in load:
        kind = "a loaded run" if before >= LOADED_AT else "an unloaded run"
        return (f"{averages}: {kind}, by this report's rule (loaded from {LOADED_AT:.0f} "
                "core's worth of other work on).")
    busy = [float(load["busy_before"]), float(load.get("busy_after", load["busy_before"]))]
    kind = "a loaded run" if max(busy) >= LOADED_AT else "an unloaded run"
    return (f"other work kept {busy[0]:.2f} cores busy in the 3 s before the frame benchmark and "
            f"{busy[1]:.2f} in the 3 s after it, while no benchmark ran: {kind}, by this report's "
            f"rule (loaded from {LOADED_AT:.0f} core's worth of other work on); {averages}.")


def to_ms(entry, key):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry[key] * scale


def fmt(value, digits=2):
    if value is None:
        return "–"
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 10:
        return f"{value:.1f}"
    return f"{value:.{digits}f}"


def count(entry, key):
    """A pipeline statistic, which the driver may not offer."""
    return f"{entry[key]:.0f}" if key in entry else "–"


def verdict(ok):
    return "**met**" if ok else "**missed**"


def growth_statement(what, ns, times, triangles):
    """Compares the growth of a time with that of the triangle count: by the
    last doubling of n, and by how well time = fixed + per-triangle cost x
    triangles fits all sizes."""
    points = [(n, t, k) for n, t, k in zip(ns, times, triangles) if t is not None and t > 0]
    if len(points) < 3:
        return f"{what}: too few figures to judge its growth."
    (n0, t0, k0), (n1, t1, k1) = points[-2], points[-1]
    time_factor = t1 / t0
    tri_factor = k1 / k0
    ks = [k for _, _, k in points]
    ts = [t for _, t, _ in points]
    mean_k = sum(ks) / len(ks)
    mean_t = sum(ts) / len(ts)
    slope = sum((k - mean_k) * (t - mean_t) for k, t in zip(ks, ts)) / \
        sum((k - mean_k) ** 2 for k in ks)
    fixed = mean_t - slope * mean_k
    worst = max(abs(fixed + slope * k - t) / t for k, t in zip(ks, ts))
    ratio = time_factor / tri_factor
    if ratio < 0.8:
        how = "it grows more slowly than the triangle count"
    elif ratio > 1.25:
        how = "it grows faster than the triangle count"
    else:
        how = "it grows as the triangle count does"
    fit = (f"a fixed {fixed:.3g} ms plus {1e6 * slope:.3g} ns a triangle comes within "
           f"{100 * worst:.0f} % of every size")
    return (f"{what}: from n = {n0} to n = {n1} the triangles grow {tri_factor:.1f}-fold "
            f"and the time {time_factor:.1f}-fold: {how}; {fit}.")


def frame_triangles(n):
    floor_surface = 2 * n * n + n * (2 * n - 1)
    cylinder = 2 * n * (n + 2 * n - 1)
    sphere = 2 * n * (n - 1)
    return floor_surface, 2 * cylinder, 4 * sphere


def counter_text(key, value):
    if key == "bytes_per_second":
        return f"{value / 1e9:.1f} GB/s"
    return f"{key} {fmt(value)}"


def generic_table(title, report, lines):
    entries = medians(report)
    if not entries:
        return
    lines.append(f"### {title}")
    lines.append("")
    lines.append("| Benchmark | Wall time | CPU time | Counters |")
    lines.append("|---|---|---|---|")
    skip = {"name", "run_name", "run_type", "family_index", "per_family_instance_index",
            "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
            "time_unit", "aggregate_name", "aggregate_unit"}
    for name, entry in entries.items():
        unit = entry.get("time_unit", "ns")
        counters = ", ".join(counter_text(k, v) for k, v in entry.items()
                             if k not in skip and isinstance(v, (int, float)))
        lines.append(f"| `{name}` | {fmt(entry['real_time'])} {unit} | "
                     f"{fmt(entry['cpu_time'])} {unit} | {counters} |")
    lines.append("")


def committed_report_times(commit):
    """Benchmark name -> wall time (in its unit) from docs/PERFORMANCE.md as
    committed at `commit`, or {} where git cannot show it."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    try:
        text = subprocess.run(["git", "-C", root, "show", f"{commit}:docs/PERFORMANCE.md"],
                              capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    return {m.group(1): float(m.group(2))
            for m in re.finditer(r"^\| `([^`]+)` \| ([0-9.]+) \w+ \|", text, re.M)}


def fills_section(results, lines):
    reports = {name: medians(load_json(os.path.join(results, f"{name}.json")) or {})
               for name in {pair[1] for pair in FILL_PAIRS}}
    before = committed_report_times(FILLS_BEFORE_PLAIN_LOOPS)
    rows = []
    for mesh, report, fill, memset in FILL_PAIRS:
        entries = reports[report]
        if fill not in entries or memset not in entries:
            continue
        ratio = entries[fill]["real_time"] / entries[memset]["real_time"]
        earlier = (f"{before[fill] / before[memset]:.1f}x"
                   if fill in before and memset in before else "–")
        rows.append(f"| {mesh} | {fmt(entries[fill]['real_time'])} {entries[fill]['time_unit']} | "
                    f"{fmt(entries[memset]['real_time'])} {entries[memset]['time_unit']} | "
                    f"{ratio:.1f}x | {earlier} |")
    if not rows:
        return
    lines.append("## Mesh fills against memset")
    lines.append("")
    lines.append("Each mesh's fill of its vertex and index data in plain memory, against a memset of "
                 "the same bytes (mesh_bench, scene_bench below). The last column is the same ratio "
                 f"in the report committed at {FILLS_BEFORE_PLAIN_LOOPS}, the last one written while "
                 "the fills were hand-vectorised (a run of its own, on the machine it names).")
    lines.append("")
    lines.append("| Mesh | Fill | Memset | Fill / memset | Before the plain loops |")
    lines.append("|---|---|---|---|---|")
    lines.extend(rows)
    lines.append("")


def editor_rebuild_section(report, add):
    add("## Shader editor in the web page")
    add("")
    if not report:
        add("Not measured.")
        add("")
        return
    frame, call = report["to_first_frame"], report["rebuild_call"]
    add(f"`web/bench/editor-rebuild.mjs`: {report['runs']} edits of the Phong fragment shader "
        f"in the page's editor (one blank typed or removed), filled Phong drawing, in headless "
        f"Chromium on SwiftShader. Timed in the page from the end of the "
        f"{report['pause_ms']} ms typing pause, when the editor hands its text to the demo; "
        f"the pause itself is not included.")
    add("")
    add("| From the end of the pause to | Median ms | 95th percentile ms | Fastest ms | Slowest ms |")
    add("|---|---|---|---|---|")
    for title, s in (("the rebuild's return (keep, load, two compiles and links, layout)", call),
                     ("the first frame drawn with the new programs", frame)):
        add(f"| {title} | {fmt(s['median_ms'], 1)} | {fmt(s['p95_ms'], 1)} | "
            f"{fmt(s['min_ms'], 1)} | {fmt(s['max_ms'], 1)} |")
    add("")


def web_frame_section(results_dir, desktop_phong80, add):
    """The web build's frame time, beside the desktop's for the same state."""
    web = load_json(os.path.join(results_dir, "web-frame.json"))
    if not web:
        return
    add("## Web build")
    add("")
    runs = ", ".join(fmt(ms) for ms in web["ms_per_frame"])
    add(f"Resolution 80, filled Phong, in {web['browser']} ({web['renderer']}), "
        f"{web['size']}: frames counted by the browser driver over {fmt(web['seconds_per_run'], 0)} s "
        f"of the page's clock in each of {web['runs']} runs, each run a fresh page brought to that "
        f"state with the demo's keys (`web/tools/frame-time.mjs`).")
    add("")
    add("| Build | ms a frame (median) | Frames/s | Runs, ms a frame |")
    add("|---|---|---|---|")
    median = web["median_ms_per_frame"]
    add(f"| web (WebGL 2) | {fmt(median)} | {fmt(1000.0 / median, 1)} | {runs} |")
    if desktop_phong80:
        wall = to_ms(desktop_phong80, "real_time")
        add(f"| desktop (the Frames table) | {fmt(wall)} | {fmt(1000.0 / wall, 1)} | – |")
    add("")
    add("The browser draws a frame per display refresh at most (60 a second), so below "
        "16.7 ms the web figure shows the refresh, not the cost of a frame.")
    add("")


LIVE_EDIT_TARGET_MS = 250.0
LIVE_EDIT_KINDS = [
    (2, "the shipped file saved unchanged (Gouraud drawing)"),
    (1, "the Phong fragment shader changed (Phong drawing)"),
    (0, "all four shaders changed (Gouraud drawing)"),
]


def live_edit_lines(results, lines):
    """The section on saves of Vantrel.glsl while the demo runs."""
    add = lines.append
    report = load_json(os.path.join(results, "live_edit_bench.json"))
    if report is None:
        return
    runs = {base_name(e.get("run_name", e["name"])): e for e in report.get("benchmarks", [])}
    add("## Live editing")
    add("")
    add("From `bench/LiveEditBench.cpp`, in the hidden scene window with the demo's own watch "
        "polled in a loop paced like the demo's frame loop. \"Save to first frame\" runs from "
        "the rename that saves Vantrel.glsl to the end of the first frame drawn with the new "
        "program (swap and `glFinish` included); \"rebuilt\" stops at the end of the rebuild, "
        "so the rest is that first frame, where llvmpipe compiles a changed program's shaders. "
        "Each edited save carries a text the driver's shader caches have never seen. "
        "Percentiles are over all saves of one run.")
    add("")
    add("| Save | Saves | Rebuilt p50 ms | Rebuilt p95 ms | First frame p50 ms | "
        f"First frame p95 ms | Slowest ms | p95 within {LIVE_EDIT_TARGET_MS:.0f} ms |")
    add("|---|---|---|---|---|---|---|---|")
    for kind, what in LIVE_EDIT_KINDS:
        e = runs.get(f"BM_SaveToFirstFrame/kind:{kind}")
        if e is None or "p95_ms" not in e:
            add(f"| {what} | – |")
            continue
        add(f"| {what} | {e['iterations']} | {fmt(e['rebuilt_p50_ms'])} | "
            f"{fmt(e['rebuilt_p95_ms'])} | {fmt(e['p50_ms'])} | {fmt(e['p95_ms'])} | "
            f"{fmt(e['max_ms'])} | {verdict(e['p95_ms'] <= LIVE_EDIT_TARGET_MS)} |")
    add("")
    rebuild = runs.get("BM_Rebuild")
    look = runs.get("BM_WatchCheckUnchanged")
    if rebuild and "p50_ms" in rebuild:
        add(f"The rebuild alone (loading the text into a fresh registry, two compiles and links, "
            f"the layout), all four shaders new: {fmt(rebuild['p50_ms'])} ms at the median, "
            f"{fmt(rebuild['p95_ms'])} ms at the 95th percentile.")
    if look:
        add(f"One look of the watch at an unchanged file (a `stat`) takes "
            f"{fmt(to_ms(look, 'real_time') * 1000.0)} µs; at about 60 looks a second that is "
            f"{fmt(to_ms(look, 'real_time') * 60.0 / 10.0, 3)} % of one core.")
    watch = load_json(os.path.join(results, "idle-watch.json"))
    nowatch = load_json(os.path.join(results, "idle-nowatch.json"))
    if watch and nowatch:
        add("")
        add(f"Idle CPU, measured as in the section above, one run right after the other: the "
            f"demo {watch['cpu_per_wall_second']:.3f} s of CPU per second, a build with the watch "
            f"compiled out (`-DGLINTARA_SHADER_FILE_WATCH=OFF`, for benchmarks only) "
            f"{nowatch['cpu_per_wall_second']:.3f} s per second. The watch's own share is "
            f"the cost of its looks above; a larger difference either way is the spread of "
            f"the idle measurement itself.")
        add("")


def write_plots(frame_report, frames, images_dir):
    """Frame time and rebuild time against n, as PNG files in `images_dir`;
    returns {kind: file name} for the plots it could draw."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        return {}
    os.makedirs(images_dir, exist_ok=True)
    written = {}

    def plot(kind, file_name, series, ylabel, title, log=False, hline=None):
        fig, ax = plt.subplots(figsize=(6.4, 4.0), dpi=100)
        drawn = False
        for label, name_of, key in series:
            ns, mids, lows, highs = [], [], [], []
            for n in GROWTH:
                name = name_of(n)
                e = frames.get(name)
                if e is None or key not in e:
                    continue
                values = repetition_values(frame_report, name, key) or [e[key]]
                ns.append(n)
                mids.append(e[key])
                lows.append(e[key] - min(values))
                highs.append(max(values) - e[key])
            if ns:
                ax.errorbar(ns, mids, yerr=[lows, highs], marker="o", capsize=3, label=label)
                drawn = True
        if not drawn:
            plt.close(fig)
            return
        if hline:
            ax.axhline(hline[0], linestyle=":", color="grey", label=hline[1])
        if log:
            ax.set_yscale("log")
        ax.set_xlabel("mesh resolution n")
        ax.set_ylabel(ylabel)
        ax.set_title(title)
        ax.set_xticks(GROWTH)
        ax.grid(alpha=0.3)
        ax.legend()
        fig.tight_layout()
        # No software version in the file, so that only new figures change it.
        fig.savefig(os.path.join(images_dir, file_name), metadata={"Software": None})
        plt.close(fig)
        written[kind] = file_name

    plot("frame", "perf-frame-time.png",
         [("demo", lambda n: f"GrowthFrame/n:{n}/filled/Phong", "demo_ms"),
          ("limit: the demo's interface, unlit", lambda n: f"GrowthFrame/n:{n}/filled/Phong",
           "unlit_ms"),
          ("limit: trivial shaders", lambda n: f"GrowthFrame/n:{n}/filled/Phong", "trivial_ms")],
         "wall ms per frame (median; bars: repetitions)", "Filled Phong frames",
         hline=(FRAME_TARGET_MS, "60 Hz"))
    plot("rebuild", "perf-rebuild-time.png",
         [("rebuild with the draws that trigger it", lambda n: f"GrowthRebuild/n:{n}",
           "median_ms"),
          ("rebuild", lambda n: f"GrowthRebuildNoDraw/n:{n}", "median_ms"),
          ("floor and surface part", lambda n: f"GrowthRebuildFloorSurface/n:{n}", "median_ms")],
         "ms (median; bars: repetitions)", "Rebuilds (key M)", log=True,
         hline=(REBUILD_TARGET_MS, "2 ms target"))
    return written


def allocator_section(results, lines):
    """frame_bench with and without the allocator setting, in alternating
    processes: per pair and frame, the demo frame's time, page faults per
    round and the process's peak resident memory."""
    pairs = []
    pair = 1
    while True:
        runs = [load_json(os.path.join(results, f"allocator-{kind}-{pair}.json"))
                for kind in ("default", "demo")]
        if not all(runs):
            break
        pairs.append([medians(run) for run in runs])
        pair += 1
    if not pairs:
        return
    add = lines.append
    add("## Allocator setting")
    add("")
    add("The demo sets glibc's trim and mmap thresholds at start-up (`app/AllocatorSetting.cpp`), "
        "before GLFW and the driver are loaded. frame_bench was run with "
        "(`demo`) and without it (`--glintara_allocator=default`), in turns, "
        f"{len(pairs)} times each; every process drew the frames of the frame table once, "
        "in its order (n = 80 shown). Peak resident memory is that of the whole benchmark process "
        "(the demo's scene and code, and the limit programs).")
    add("")
    def faults(entries):
        return ", ".join(f"{e['page_faults_per_round']:.0f}" for e in entries)

    add("| Frame at n = 80 | Without: wall ms | With: wall ms | Without: page faults per round | "
        "With: page faults per round | With faster in |")
    add("|---|---|---|---|---|---|")
    for polygons in ("outlines", "filled"):
        for shading in ("Gouraud", "Phong"):
            name = f"Frame/n:80/{polygons}/{shading}"
            rows = [(p[0].get(name), p[1].get(name)) for p in pairs]
            rows = [(a, b) for a, b in rows if a and b]
            if not rows:
                continue
            faster = sum(1 for a, b in rows if b["demo_ms"] < a["demo_ms"])
            add(f"| {polygons} {shading} | "
                f"{', '.join(fmt(a['demo_ms']) for a, _ in rows)} | "
                f"{', '.join(fmt(b['demo_ms']) for _, b in rows)} | "
                f"{faults([a for a, _ in rows])} | {faults([b for _, b in rows])} | "
                f"{faster} of {len(rows)} pairs |")
    add("")
    peak = [[max((e.get("peak_rss_mib", 0) for e in run.values()), default=0) for run in p]
            for p in pairs]
    add(f"Peak resident memory without the setting: {', '.join(f'{a:.0f}' for a, _ in peak)} MiB; "
        f"with it: {', '.join(f'{b:.0f}' for _, b in peak)} MiB.")
    add("")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True)
    parser.add_argument("--cpu-model", required=True)
    parser.add_argument("--cores", required=True)
    parser.add_argument("--kernel", default="")
    parser.add_argument("--x-server", default="")
    parser.add_argument("--compile-commands", default="")
    parser.add_argument("--output", required=True)
    parser.add_argument("--images", default="",
                        help="folder for the plots (default: images/ beside --output)")
    args = parser.parse_args()

    frame_report = load_json(os.path.join(args.results, "frame_bench.json"))
    frames = medians(frame_report)
    two_core_report = load_json(os.path.join(args.results, "frame_bench_2cores.json"))
    two_cores = medians(two_core_report)
    startup = load_json(os.path.join(args.results, "startup.json"))
    idle = load_json(os.path.join(args.results, "idle.json"))
    idle_baseline = load_json(os.path.join(args.results, "idle-baseline.json"))
    load = load_json(os.path.join(args.results, "load.json"))
    two_core_cpus = read_text(os.path.join(args.results, "two-core-cpus.txt"))
    context = frame_report["context"] if frame_report else {}
    repetitions = None
    for entry in (frame_report or {}).get("benchmarks", []):
        repetitions = entry.get("repetitions", repetitions)
    images_dir = args.images or os.path.join(os.path.dirname(os.path.abspath(args.output)),
                                             "images")
    plots = write_plots(frame_report, frames, images_dir)
    images_link = os.path.relpath(images_dir, os.path.dirname(os.path.abspath(args.output)))

    def frame(name):
        return frames.get(name)

    lines = []
    add = lines.append
    add("# Performance")
    add("")
    add(f"Written by `scripts/bench` on {datetime.date.today().isoformat()}; regenerate with "
        "that command. Frame and rebuild figures are medians of "
        f"{repetitions or 1} repetitions of Google Benchmark runs (`bench/FrameBench.cpp`), "
        "with the lowest and highest repetition in brackets where it matters; "
        "start-up and idle figures come from `bench/StartupTiming.cpp`, which times whole "
        "processes.")
    add("")
    add("## Machine")
    add("")
    add(f"- CPU: {args.cpu_model}, {args.cores} cores available to the process")
    add(f"- GL renderer: {context.get('gl_renderer', 'unknown')}; "
        f"GL version: {context.get('gl_version', 'unknown')}")
    if args.kernel:
        add(f"- System: {args.kernel}")
    if args.x_server:
        add(f"- X server: {args.x_server}")
    flags = build_flags(args.compile_commands)
    if flags:
        compiler, words = flags
        assertions = "off (`-DNDEBUG`)" if "-DNDEBUG" in words else "on (no `-DNDEBUG`)"
        add(f"- Build: `{compiler} {' '.join(words)}` (the demo's sources, from the benchmark "
            f"build's compile_commands.json); assertions {assertions}")
    statement = load_statement(load)
    if statement:
        add(f"- Load: {statement}")
    add("")

    # Targets.
    phong80 = frame("Frame/n:80/filled/Phong")
    rebuild80 = frames.get("GrowthRebuildNoDraw/n:80")
    rebuild80_draws = frames.get("GrowthRebuild/n:80")
    add("## Targets")
    add("")
    add("| Target | Measured | Verdict |")
    add("|---|---|---|")
    frame_ok = None
    if phong80:
        wall = demo_ms(phong80)
        frame_ok = wall <= FRAME_TARGET_MS
        add(f"| Filled Phong at resolution 80: at most 16.7 ms wall time a frame | "
            f"{with_spread(frame_report, phong80, 'Frame/n:80/filled/Phong', 'demo_ms')} ms "
            f"({fmt(frame_rate(phong80), 1)} frames per second) | {verdict(frame_ok)} |")
    for polygons, shading, target in LIMIT_TARGETS:
        name = f"Frame/n:80/{polygons}/{shading}"
        e = frame(name)
        if e and "x_trivial" in e:
            values = repetition_values(frame_report, name, "x_trivial")
            ok = e["x_trivial"] <= target
            every = ""
            if values and ok != all(v <= target for v in values):
                every = f" (not in every repetition: up to {max(values):.2f}x)"
            add(f"| {polygons.capitalize()} {shading} at resolution 80: at most {target:.1f}x "
                f"the trivial-shader limit | {with_spread(frame_report, e, name, 'x_trivial')}x "
                f"({fmt(demo_ms(e))} ms against {fmt(e['trivial_ms'])} ms){every} | "
                f"{verdict(ok)} |")
    missed = []
    for polygons, shading, target in LIMIT_TARGETS:
        e = frame(f"Frame/n:80/{polygons}/{shading}")
        if e and "x_trivial" in e and e["x_trivial"] > target:
            missed.append(
                f"- {polygons.capitalize()} {shading}: the frame is "
                f"{fmt(e['demo_ms'] - e['trivial_ms'])} ms over the trivial one, "
                f"{fmt(e['unlit_ms'] - e['trivial_ms'])} ms of it the interface and "
                f"{fmt(e['demo_ms'] - e['unlit_ms'])} ms the lighting; reaching "
                f"{target:.1f}x would leave {fmt(target * e['trivial_ms'])} ms for the frame. "
                f"The issuing thread is busy {fmt(e['demo_main_ms'])} ms of the "
                f"{fmt(e['demo_ms'])} ms ({fmt(e['trivial_main_ms'])} ms in the trivial frame).")
    startup_ok = None
    if startup:
        ratio = startup["ratio_of_medians"]
        startup_ok = ratio <= STARTUP_TARGET_RATIO
        add(f"| Start-up to the first frame: at most 1.5x the minimal program | "
            f"{fmt(startup['demo_median_ms'])} ms against {fmt(startup['minimal_median_ms'])} ms: "
            f"{ratio:.2f}x | {verdict(startup_ok)} |")
    rebuild_ok = None
    if rebuild80:
        ms = rebuild80["median_ms"]
        rebuild_ok = ms <= REBUILD_TARGET_MS
        with_draws = f"; {fmt(rebuild80_draws['median_ms'])} ms with the draws of the sphere " \
                     "and cylinder that trigger it" if rebuild80_draws else ""
        add(f"| Rebuild at resolution 80 (key M): at most 2 ms | {fmt(ms, 3)} ms{with_draws} | "
            f"{verdict(rebuild_ok)} |")
    add("")
    if missed:
        add("Where the missed ratio targets lose their time (medians of this run; the notes "
            "below say what was tried):")
        add("")
        lines.extend(missed)
        add("")
    if two_cores:
        cpus = f" (CPUs {two_core_cpus})" if two_core_cpus else ""
        add(f"The same ratios on 2 cores{cpus}, the process pinned to them with `taskset` and "
            "llvmpipe told to use 2 threads (`LP_NUM_THREADS=2`), without a target:")
        add("")
        add(f"| Polygons | Shading | Wall ms | {LIMIT_HEADER} |")
        add(f"|---|---|---|{LIMIT_RULE}|")
        for polygons in ("outlines", "filled"):
            for shading in ("Gouraud", "Phong"):
                name = f"Frame/n:80/{polygons}/{shading}"
                e = two_cores.get(name)
                if e:
                    add(f"| {polygons} | {shading} | "
                        f"{with_spread(two_core_report, e, name, 'demo_ms')} | "
                        f"{limit_columns(two_core_report, e, name)} |")
        add("")

    # Frames.
    add("## Frames")
    add("")
    add("One frame as the demo's loop draws it (`DrawSceneFrame`, the swap, then `glFinish`), "
        "in a hidden 800x600 window, every state reached through the demo's key handler. "
        "Wall time is what the targets judge; process CPU counts every thread of the process "
        "(llvmpipe rasterises on worker threads); main-thread CPU is the thread that issues "
        "the GL calls, where llvmpipe also runs the vertex stage and bins the triangles.")
    add("")
    add("Beside every frame figure stand the limit frames of `bench/LimitPrograms.cpp`: the same "
        "meshes, draws, order and GL state, drawn by the demo's own frame code, with two other "
        "programs in place of the lighting program. *Trivial* transforms the position and "
        "writes one constant colour; *unlit* is the selected program's own vertex interface "
        "(the demo's shader blocks, the same attributes and varyings) with the lighting "
        "function replaced by one that lights nothing (`bench/LimitShaders.glsl`). The three "
        "are drawn in turns, a frame of each per round, so all three see the same load; "
        "\"× trivial\" and \"× unlit\" are the medians over rounds of the demo frame's time "
        "over the limit frame's of the same round.")
    add("")
    add("| n | Polygons | Shading | Wall ms | Frames/s | Process CPU ms | Main-thread CPU ms | "
        f"Triangles | Vertex shader runs | Fragment shader runs | {LIMIT_HEADER} |")
    add(f"|---|---|---|---|---|---|---|---|---|---|{LIMIT_RULE}|")
    for n in (4, 80):
        for polygons in ("outlines", "filled"):
            for shading in ("Gouraud", "Phong"):
                name = f"Frame/n:{n}/{polygons}/{shading}"
                e = frame(name)
                if e:
                    add(f"| {n} | {polygons} | {shading} | "
                        f"{with_spread(frame_report, e, name, 'demo_ms')} | "
                        f"{fmt(frame_rate(e), 1)} | {fmt(e['demo_process_ms'])} | "
                        f"{fmt(e['demo_main_ms'])} | {e['triangles']:.0f} | "
                        f"{count(e, 'vertex_shader_runs')} | {count(e, 'fragment_shader_runs')} | "
                        f"{limit_columns(frame_report, e, name)} |")
    add("")
    add("Where the time of each frame at n = 80 goes, by difference of the three programs' "
        "medians: the trivial frame is what the driver needs for the geometry alone; the "
        "unlit frame adds the demo's vertex interface (its attributes, the normal transform, "
        "the varyings); the demo adds the lighting. The main thread's own time is the "
        "issuing thread's CPU; the rest of the wall time it waits for the rasteriser threads.")
    add("")
    add("| Polygons | Shading | Trivial ms | + interface ms | + lighting ms | Demo ms | "
        "Main thread busy, demo ms | Main thread busy, trivial ms |")
    add("|---|---|---|---|---|---|---|---|")
    for polygons in ("outlines", "filled"):
        for shading in ("Gouraud", "Phong"):
            e = frame(f"Frame/n:80/{polygons}/{shading}")
            if e and "trivial_ms" in e:
                add(f"| {polygons} | {shading} | {fmt(e['trivial_ms'])} | "
                    f"{fmt(e['unlit_ms'] - e['trivial_ms'])} | "
                    f"{fmt(e['demo_ms'] - e['unlit_ms'])} | {fmt(e['demo_ms'])} | "
                    f"{fmt(e['demo_main_ms'])} | {fmt(e['trivial_main_ms'])} |")
    add("")
    faults = [e["page_faults_per_round"] for name, e in frames.items()
              if name.startswith("Frame/") and "page_faults_per_round" in e]
    rss = [e["peak_rss_mib"] for e in frames.values() if "peak_rss_mib" in e]
    if faults and rss:
        add(f"Page faults of the process per round of three frames: {min(faults):.0f} to "
            f"{max(faults):.0f} (medians of the frame table's rows); peak resident memory of "
            f"the benchmark process: {max(rss):.0f} MiB.")
        add("")
    add("At resolution 80 without the floor and the wavy surface (their draws skipped, "
        "everything else the same), and what the two cost by difference:")
    add("")
    add("| Polygons | Shading | Wall ms without | Frames/s without | Main-thread CPU ms without | "
        f"Floor and surface, wall ms | {LIMIT_HEADER} |")
    add(f"|---|---|---|---|---|---|{LIMIT_RULE}|")
    for polygons in ("outlines", "filled"):
        for shading in ("Gouraud", "Phong"):
            name = f"FrameNoFloorSurface/n:80/{polygons}/{shading}"
            e = frame(name)
            full = frame(f"Frame/n:80/{polygons}/{shading}")
            if e:
                diff = demo_ms(full) - demo_ms(e) if full else None
                add(f"| {polygons} | {shading} | {with_spread(frame_report, e, name, 'demo_ms')} | "
                    f"{fmt(frame_rate(e), 1)} | {fmt(e['demo_main_ms'])} | {fmt(diff)} | "
                    f"{limit_columns(frame_report, e, name)} |")
    add("")
    part_names = ["nothing", "floor", "surface", "cylinders+ellipsoid", "light markers"]
    parts = {name: frame(f"FramePart/n:80/filled/Phong/{name}") for name in part_names}
    if all(parts.values()):
        fixed = demo_ms(parts["nothing"])
        fixed_main = parts["nothing"]["demo_main_ms"]
        add("Each part of the filled Phong frame at n = 80 drawn alone (clear, program, the "
            "part, swap, `glFinish`); \"nothing\" is the clear and swap alone, and the "
            "\"own\" columns are the part's own cost above that:")
        add("")
        add("| Part | Triangles | Vertex shader runs | Fragment shader runs | Wall ms | "
            "Main-thread CPU ms | Process CPU ms | Own wall ms | Own main-thread ms | "
            f"{LIMIT_HEADER} |")
        add(f"|---|---|---|---|---|---|---|---|---|{LIMIT_RULE}|")
        for name in part_names:
            e = parts[name]
            full_name = f"FramePart/n:80/filled/Phong/{name}"
            own = demo_ms(e) - fixed if name != "nothing" else None
            own_main = e["demo_main_ms"] - fixed_main if name != "nothing" else None
            add(f"| {name} | {e['triangles']:.0f} | {count(e, 'vertex_shader_runs')} | "
                f"{count(e, 'fragment_shader_runs')} | "
                f"{with_spread(frame_report, e, full_name, 'demo_ms')} | "
                f"{fmt(e['demo_main_ms'])} | {fmt(e['demo_process_ms'])} | {fmt(own)} | "
                f"{fmt(own_main)} | {limit_columns(frame_report, e, full_name)} |")
        add("")
    fs, cyl, sph = frame_triangles(80)
    add(f"At n = 80 a frame draws {fs + cyl + sph} triangles: {cyl} in the two cylinders, "
        f"{sph} in the four spheres (the ellipsoid and three light markers) and {fs} in the "
        "floor and the wavy surface.")
    add("")

    # Growth.
    add("## Growth with n")
    add("")
    add("Frames filled with Phong shading; rebuilds as key M does them (`BuildFloorMesh`, "
        "`BuildSurfaceMesh`, `ApplyMeshResolution` in the key handler, then the sphere's and "
        "cylinder's rebuild at their next `Render`, here with rasterising switched off), each "
        "from resolution n-1 (from 4 for n = 3) so that all four meshes really rebuild. "
        "\"Rebuild\" is that less the two draws that follow it, timed right after it; "
        "\"with draws\" keeps them in.")
    add("")
    if "frame" in plots:
        add(f"![Frame time against n: the demo and its two limits]({images_link}/{plots['frame']})")
        add("")
    add("| n | Frame triangles | Frame wall ms | Frame µs per 1000 triangles | "
        f"{LIMIT_HEADER} |")
    add(f"|---|---|---|---|{LIMIT_RULE}|")
    frame_times, frame_tris, rebuild_times, rebuild_tris = [], [], [], []
    limit_times = []
    for n in GROWTH:
        name = f"GrowthFrame/n:{n}/filled/Phong"
        f = frame(name)
        ft = demo_ms(f)
        frame_times.append(ft)
        frame_tris.append(f["triangles"] if f else None)
        limit_times.append(f.get("trivial_ms") if f else None)
        if f:
            per_k = 1e6 * ft / f["triangles"] / 1000.0
            add(f"| {n} | {f['triangles']:.0f} | {with_spread(frame_report, f, name, 'demo_ms')} | "
                f"{fmt(per_k)} | {limit_columns(frame_report, f, name)} |")
        else:
            add(f"| {n} | – |")
    add("")
    if "rebuild" in plots:
        add(f"![Rebuild time against n]({images_link}/{plots['rebuild']})")
        add("")
    add("| n | Rebuild triangles | Rebuild ms | Floor and surface part ms | "
        "Rebuild with draws ms |")
    add("|---|---|---|---|---|")
    for n in GROWTH:
        r = frames.get(f"GrowthRebuildNoDraw/n:{n}")
        fsr = frames.get(f"GrowthRebuildFloorSurface/n:{n}")
        rd = frames.get(f"GrowthRebuild/n:{n}")
        rebuild_times.append(r["median_ms"] if r else None)
        rebuild_tris.append(r["triangles"] if r else None)
        if r and fsr and rd:
            add(f"| {n} | {r['triangles']:.0f} | "
                f"{with_spread(frame_report, r, f'GrowthRebuildNoDraw/n:{n}', 'median_ms', 3)} | "
                f"{fmt(fsr['median_ms'], 3)} | {fmt(rd['median_ms'])} |")
        else:
            add(f"| {n} | – |")
    add("")
    add("- " + growth_statement("Frame time", GROWTH, frame_times, frame_tris))
    add("- " + growth_statement("Trivial-shader limit", GROWTH, limit_times, frame_tris))
    add("- " + growth_statement("Rebuild time", GROWTH, rebuild_times, rebuild_tris))
    add("")

    # Start-up and idle.
    add("## Start-up")
    add("")
    if startup:
        add("Wall time from just before `fork` to the return of the first `glfwSwapBuffers`, "
            "seen through `bench/FirstSwapShim.cpp` (an `LD_PRELOAD` wrapper of that call; the "
            "demo itself has no option for it). The minimal program (`bench/MinimalWindow.cpp`) "
            "opens the same 800x600 window with GLFW and GLEW, clears once and swaps. "
            f"{len(startup['demo_ms'])} runs each, taking turns.")
        add("")
        add("| Program | Median ms | Fastest ms |")
        add("|---|---|---|")
        add(f"| demo | {fmt(startup['demo_median_ms'])} | {fmt(startup['demo_min_ms'])} |")
        add(f"| minimal window | {fmt(startup['minimal_median_ms'])} | "
            f"{fmt(startup['minimal_min_ms'])} |")
        add("")
        add(f"Ratio of the medians: {startup['ratio_of_medians']:.2f}.")
    else:
        add("Not measured.")
    add("")
    add("## Idle")
    add("")
    if idle:
        add(f"The demo at its defaults (outlines, Gouraud, n = 4, animation running), from one "
            f"second after its first frame: {idle['cpu_seconds']:.2f} s of CPU time (user and "
            f"system, all threads, from `/proc/PID/stat`) in {idle['wall_seconds']:.1f} s of "
            f"wall time, that is **{idle['cpu_per_wall_second']:.2f} s of CPU per second**.")
        if idle_baseline:
            add("")
            add(f"Beside it, `bench/IdleLoopWindow.cpp`, the same window and event wait with "
                f"only a clear and a swap per frame, uses "
                f"{idle_baseline['cpu_per_wall_second']:.2f} s of CPU per second: the floor "
                f"that clearing and swapping an 800x600 window sixty times a second sets on "
                f"this driver.")
    else:
        add("Not measured.")
    add("")

    live_edit_lines(args.results, lines)
    web_frame_section(args.results, phong80, add)
    editor_rebuild_section(load_json(os.path.join(args.results, "editor-rebuild.json")), add)


    allocator_section(args.results, lines)

    fills_section(args.results, lines)

    others = [("mesh_bench", "Meshes (mesh_bench)"), ("scene_bench", "Scene (scene_bench)")]
    other_lines = []
    for name, title in others:
        generic_table(title, load_json(os.path.join(args.results, f"{name}.json")), other_lines)
    if other_lines:
        add("## Other benchmarks")
        add("")
        lines.extend(other_lines)

    notes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench",
                         "PerformanceNotes.md")
    if os.path.exists(notes):
        with open(notes) as f:
            lines.append(f.read().rstrip("\n"))
        add("")

    with open(args.output, "w") as f:
        f.write("\n".join(lines).rstrip("\n") + "\n")


if __name__ == "__main__":
    main()
