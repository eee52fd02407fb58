#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md from the results that scripts/bench collects:
Google Benchmark JSON files (frame_bench, and mesh_bench and scene_bench
where they were built) and the start-up and idle figures of startup_bench.
Verdicts on the targets and the statements about growth are computed from
the figures, so they stay true when the figures change."""

import argparse
import datetime
import json
import math
import os
import re

FRAME_TARGET_MS = 1000.0 / 60.0
STARTUP_TARGET_RATIO = 1.5
REBUILD_TARGET_MS = 2.0
GROWTH = [3, 10, 20, 40, 80]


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True)
    parser.add_argument("--cpu-model", required=True)
    parser.add_argument("--cores", required=True)
    parser.add_argument("--kernel", default="")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    frame_report = load_json(os.path.join(args.results, "frame_bench.json"))
    frames = medians(frame_report)
    startup = load_json(os.path.join(args.results, "startup.json"))
    idle = load_json(os.path.join(args.results, "idle.json"))
    idle_baseline = load_json(os.path.join(args.results, "idle-baseline.json"))
    context = frame_report["context"] if frame_report else {}
    repetitions = None
    for entry in (frame_report or {}).get("benchmarks", []):
        repetitions = entry.get("repetitions", repetitions)

    def frame(name):
        return frames.get(name)

    lines = []
    add = lines.append
    add("# Performance")
    add("")
    add(f"Written by `scripts/bench` on {datetime.date.today().isoformat()}; regenerate with "
        "that command. Frame and rebuild figures are medians of "
        f"{repetitions or 1} repetitions of Google Benchmark runs (`bench/FrameBench.cpp`); "
        "start-up and idle figures come from `bench/StartupTiming.cpp`, which times whole "
        "processes.")
    add("")
    add("## Machine")
    add("")
    add(f"- CPU: {args.cpu_model}, {args.cores} cores available to the process")
    add(f"- GL renderer: {context.get('gl_renderer', 'unknown')}; "
        f"GL version: {context.get('gl_version', 'unknown')}")
    if args.kernel:
        add(f"- System: {args.kernel}; X server: Xvfb")
    add("- Build: release (`-O3`), `-ffp-contract=off`, no `-ffast-math`, assertions on, as in "
        "every build of the project")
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
        wall = to_ms(phong80, "real_time")
        frame_ok = wall <= FRAME_TARGET_MS
        add(f"| Filled Phong at resolution 80: at most 16.7 ms wall time a frame | "
            f"{fmt(wall)} ms ({fmt(phong80['fps'], 1)} frames per second) | {verdict(frame_ok)} |")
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

    # Frames.
    add("## Frames")
    add("")
    add("One frame as the demo's loop draws it (`DrawSceneFrame`, the swap, then `glFinish`), "
        "in a hidden 800x600 window, every state reached through the demo's key handler. "
        "Wall time is what the targets judge; process CPU counts every thread of the process "
        "(llvmpipe rasterises on worker threads); main-thread CPU is the thread that issues "
        "the GL calls, where llvmpipe also runs the vertex stage and bins the triangles.")
    add("")
    add("| n | Polygons | Shading | Wall ms | Frames/s | Process CPU ms | Main-thread CPU ms | "
        "Triangles | Vertex shader runs | Fragment shader runs |")
    add("|---|---|---|---|---|---|---|---|---|---|")
    for n in (4, 80):
        for polygons in ("outlines", "filled"):
            for shading in ("Gouraud", "Phong"):
                e = frame(f"Frame/n:{n}/{polygons}/{shading}")
                if e:
                    add(f"| {n} | {polygons} | {shading} | {fmt(to_ms(e, 'real_time'))} | "
                        f"{fmt(e['fps'], 1)} | {fmt(to_ms(e, 'cpu_time'))} | "
                        f"{fmt(e['main_thread_ms'])} | {e['triangles']:.0f} | "
                        f"{count(e, 'vertex_shader_runs')} | {count(e, 'fragment_shader_runs')} |")
    add("")
    add("At resolution 80 without the floor and the wavy surface (their draws skipped, "
        "everything else the same), and what the two cost by difference:")
    add("")
    add("| Polygons | Shading | Wall ms without | Frames/s without | Main-thread CPU ms without | "
        "Floor and surface, wall ms |")
    add("|---|---|---|---|---|---|")
    for polygons in ("outlines", "filled"):
        for shading in ("Gouraud", "Phong"):
            e = frame(f"FrameNoFloorSurface/n:80/{polygons}/{shading}")
            full = frame(f"Frame/n:80/{polygons}/{shading}")
            if e:
                diff = to_ms(full, "real_time") - to_ms(e, "real_time") if full else None
                add(f"| {polygons} | {shading} | {fmt(to_ms(e, 'real_time'))} | "
                    f"{fmt(e['fps'], 1)} | {fmt(e['main_thread_ms'])} | {fmt(diff)} |")
    add("")
    part_names = ["nothing", "floor", "surface", "cylinders+ellipsoid", "light markers"]
    parts = {name: frame(f"FramePart/n:80/filled/Phong/{name}") for name in part_names}
    if all(parts.values()):
        fixed = to_ms(parts["nothing"], "real_time")
        fixed_main = parts["nothing"]["main_thread_ms"]
        add("Each part of the filled Phong frame at n = 80 drawn alone (clear, program, the "
            "part, swap, `glFinish`); \"nothing\" is the clear and swap alone, and the last two "
            "columns are the part's own cost above that:")
        add("")
        add("| Part | Triangles | Vertex shader runs | Fragment shader runs | Wall ms | "
            "Main-thread CPU ms | Process CPU ms | Own wall ms | Own main-thread ms |")
        add("|---|---|---|---|---|---|---|---|---|")
        for name in part_names:
            e = parts[name]
            own = to_ms(e, "real_time") - fixed if name != "nothing" else None
            own_main = e["main_thread_ms"] - fixed_main if name != "nothing" else None
            add(f"| {name} | {e['triangles']:.0f} | {count(e, 'vertex_shader_runs')} | "
                f"{count(e, 'fragment_shader_runs')} | {fmt(to_ms(e, 'real_time'))} | "
                f"{fmt(e['main_thread_ms'])} | {fmt(to_ms(e, 'cpu_time'))} | {fmt(own)} | "
                f"{fmt(own_main)} |")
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
    add("| n | Frame triangles | Frame wall ms | Frame µs per 1000 triangles | "
        "Rebuild triangles | Rebuild ms | Floor and surface part ms | Rebuild with draws ms |")
    add("|---|---|---|---|---|---|---|---|")
    frame_times, frame_tris, rebuild_times, rebuild_tris = [], [], [], []
    for n in GROWTH:
        f = frame(f"GrowthFrame/n:{n}/filled/Phong")
        r = frames.get(f"GrowthRebuildNoDraw/n:{n}")
        fsr = frames.get(f"GrowthRebuildFloorSurface/n:{n}")
        rd = frames.get(f"GrowthRebuild/n:{n}")
        ft = to_ms(f, "real_time") if f else None
        frame_times.append(ft)
        frame_tris.append(f["triangles"] if f else None)
        rebuild_times.append(r["median_ms"] if r else None)
        rebuild_tris.append(r["triangles"] if r else None)
        per_k = 1e6 * ft / f["triangles"] / 1000.0 if f else None
        add(f"| {n} | {f['triangles']:.0f} | {fmt(ft)} | {fmt(per_k)} | "
            f"{r['triangles']:.0f} | {fmt(r['median_ms'], 3)} | {fmt(fsr['median_ms'], 3)} | "
            f"{fmt(rd['median_ms'])} |" if f and r and fsr and rd else f"| {n} | – |")
    add("")
    add("- " + growth_statement("Frame time", GROWTH, frame_times, frame_tris))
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
