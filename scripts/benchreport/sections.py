"""The figures of each section of the report, as plain dicts for the
template (benchreport/PERFORMANCE.md.j2), which holds all of the text.
Verdicts and the statements about growth are computed from the figures, so
they stay true when the figures change."""

import os

from benchreport.cells import (count, counter_text, demo_ms, fmt, frame_rate, limit_cells,
                               with_spread)
from benchreport.results import (aggregates, entry_name, load_json, medians, repetition_values,
                                 to_ms)

FRAME_TARGET_MS = 1000.0 / 60.0
STARTUP_TARGET_RATIO = 1.5
REBUILD_TARGET_MS = 2.0
LIVE_EDIT_TARGET_MS = 250.0
GROWTH = [3, 10, 20, 40, 60, 80]
POLYGONS = ("outlines", "filled")
SHADINGS = ("Gouraud", "Phong")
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
LIVE_EDIT_KINDS = [
    (2, "the shipped file saved unchanged (Gouraud drawing)"),
    (1, "the Phong fragment shader changed (Phong drawing)"),
    (0, "all four shaders changed (Gouraud drawing)"),
]
PAGE_START_TARGET_MS = 2000.0
# panel_bench's benchmarks, in the order of its table, with what the name
# alone does not say.
PANEL_ROWS = [
    ("BM_FrameWithoutPanel", None),
    ("BM_FrameWithPanel", None),
    ("BM_FrameWhileSliderDragged/panel:0",
     "17 sets of a light's colour before each frame: 1000 a second at 60 frames a second"),
    ("BM_FrameWhileSliderDragged/panel:1", None),
    ("BM_SetParameter", "one checked set, no upload"),
]
PART_NAMES = ["nothing", "floor", "surface", "cylinders+ellipsoid", "light markers"]
OTHER_BENCHMARKS = [("mesh_bench", "Meshes (mesh_bench)"), ("scene_bench", "Scene (scene_bench)")]
NOT_COUNTERS = {"name", "run_name", "run_type", "family_index", "per_family_instance_index",
                "repetitions", "repetition_index", "threads", "iterations", "real_time",
                "cpu_time", "time_unit", "aggregate_name", "aggregate_unit"}


def frame_states():
    return [(polygons, shading) for polygons in POLYGONS for shading in SHADINGS]


def build_flags(compile_commands):
    """The compiler and flags the benchmark build used, from CMake's
    compile_commands.json: the command for one source of the demo, less
    include paths, outputs and the source itself."""
    commands = load_json(compile_commands)
    entry = next((e for e in commands or [] if e.get("file", "").endswith("/app/Scene.cpp")),
                 None)
    if entry is None:
        return None
    words = entry.get("command", "").split()
    flags = []
    skip_next = False
    for word in words[1:]:
        if skip_next:
            skip_next = False
        elif word in ("-o", "-c"):
            skip_next = True
        elif not word.startswith("-I"):
            flags.append(word)
    return {"compiler": os.path.basename(words[0]) if words else "?", "flags": " ".join(flags),
            "assertions_off": "-DNDEBUG" in flags}


def machine_load(load):
    """How busy other work kept the machine around the frame benchmark."""
    if not load or "before" not in load:
        return None
    result = {"average_before": float(load["before"].split()[0]),
              "average_after": float(load["after"].split()[0]) if load.get("after") else None,
              "loaded_at": LOADED_AT, "busy": None}
    if "busy_before" in load:
        result["busy"] = [float(load["busy_before"]),
                          float(load.get("busy_after", load["busy_before"]))]
        result["loaded"] = max(result["busy"]) >= LOADED_AT
    else:
        result["loaded"] = result["average_before"] >= LOADED_AT
    return result


def targets(run):
    report, frames = run["frame_report"], run["frames"]
    section = {"frame": None, "limits": [], "missed": [], "startup": None, "rebuild": None}
    phong80 = frames.get("Frame/n:80/filled/Phong")
    if phong80:
        section["frame"] = {
            "spread": with_spread(report, phong80, "Frame/n:80/filled/Phong", "demo_ms"),
            "rate": fmt(frame_rate(phong80), 1), "ok": demo_ms(phong80) <= FRAME_TARGET_MS}
    for polygons, shading, target in LIMIT_TARGETS:
        name = f"Frame/n:80/{polygons}/{shading}"
        e = frames.get(name)
        if not e or "x_trivial" not in e:
            continue
        values = repetition_values(report, name, "x_trivial")
        ok = e["x_trivial"] <= target
        section["limits"].append({
            "what": f"{polygons.capitalize()} {shading}", "target": f"{target:.1f}",
            "spread": with_spread(report, e, name, "x_trivial"), "demo": fmt(demo_ms(e)),
            "trivial": fmt(e["trivial_ms"]), "ok": ok,
            "not_every": (f"{max(values):.2f}"
                          if values and ok != all(v <= target for v in values) else None)})
        if not ok:
            section["missed"].append({
                "what": f"{polygons.capitalize()} {shading}",
                "over": fmt(e["demo_ms"] - e["trivial_ms"]),
                "interface": fmt(e["unlit_ms"] - e["trivial_ms"]),
                "lighting": fmt(e["demo_ms"] - e["unlit_ms"]), "target": f"{target:.1f}",
                "leaves": fmt(target * e["trivial_ms"]), "main": fmt(e["demo_main_ms"]),
                "demo": fmt(e["demo_ms"]), "trivial_main": fmt(e["trivial_main_ms"])})
    startup = run["startup"]
    if startup:
        section["startup"] = {"demo": fmt(startup["demo_median_ms"]),
                              "minimal": fmt(startup["minimal_median_ms"]),
                              "ratio": f"{startup['ratio_of_medians']:.2f}",
                              "ok": startup["ratio_of_medians"] <= STARTUP_TARGET_RATIO}
    rebuild = frames.get("GrowthRebuildNoDraw/n:80")
    if rebuild:
        with_draws = frames.get("GrowthRebuild/n:80")
        section["rebuild"] = {"ms": fmt(rebuild["median_ms"], 3),
                              "with_draws": fmt(with_draws["median_ms"]) if with_draws else None,
                              "ok": rebuild["median_ms"] <= REBUILD_TARGET_MS}
    return section


def two_cores(run):
    report, frames = run["two_core_report"], run["two_cores"]
    rows = []
    for polygons, shading in frame_states():
        name = f"Frame/n:80/{polygons}/{shading}"
        e = frames.get(name)
        if e:
            rows.append({"polygons": polygons, "shading": shading,
                         "wall": with_spread(report, e, name, "demo_ms"),
                         "limits": limit_cells(report, e, name)})
    return {"cpus": run["two_core_cpus"], "rows": rows} if frames else None


def frames_section(run):
    report, frames = run["frame_report"], run["frames"]
    section = {"rows": [], "split": [], "without_floor": [], "parts": None}
    for n in (4, 80):
        for polygons, shading in frame_states():
            name = f"Frame/n:{n}/{polygons}/{shading}"
            e = frames.get(name)
            if e:
                section["rows"].append({
                    "n": n, "polygons": polygons, "shading": shading,
                    "wall": with_spread(report, e, name, "demo_ms"), "rate": fmt(frame_rate(e), 1),
                    "process": fmt(e["demo_process_ms"]), "main": fmt(e["demo_main_ms"]),
                    "triangles": f"{e['triangles']:.0f}",
                    "vertex_runs": count(e, "vertex_shader_runs"),
                    "fragment_runs": count(e, "fragment_shader_runs"),
                    "limits": limit_cells(report, e, name)})
    for polygons, shading in frame_states():
        e = frames.get(f"Frame/n:80/{polygons}/{shading}")
        if e and "trivial_ms" in e:
            section["split"].append({
                "polygons": polygons, "shading": shading, "trivial": fmt(e["trivial_ms"]),
                "interface": fmt(e["unlit_ms"] - e["trivial_ms"]),
                "lighting": fmt(e["demo_ms"] - e["unlit_ms"]), "demo": fmt(e["demo_ms"]),
                "main": fmt(e["demo_main_ms"]), "trivial_main": fmt(e["trivial_main_ms"])})
    faults = [e["page_faults_per_round"] for name, e in frames.items()
              if name.startswith("Frame/") and "page_faults_per_round" in e]
    rss = [e["peak_rss_mib"] for e in frames.values() if "peak_rss_mib" in e]
    section["faults"] = ({"least": f"{min(faults):.0f}", "most": f"{max(faults):.0f}",
                          "peak_rss": f"{max(rss):.0f}"} if faults and rss else None)
    for polygons, shading in frame_states():
        name = f"FrameNoFloorSurface/n:80/{polygons}/{shading}"
        e = frames.get(name)
        full = frames.get(f"Frame/n:80/{polygons}/{shading}")
        if e:
            section["without_floor"].append({
                "polygons": polygons, "shading": shading,
                "wall": with_spread(report, e, name, "demo_ms"), "rate": fmt(frame_rate(e), 1),
                "main": fmt(e["demo_main_ms"]),
                "difference": fmt(demo_ms(full) - demo_ms(e) if full else None),
                "limits": limit_cells(report, e, name)})
    parts = {name: frames.get(f"FramePart/n:80/filled/Phong/{name}") for name in PART_NAMES}
    if all(parts.values()):
        section["parts"] = [part_row(report, parts, name) for name in PART_NAMES]
    floor_surface, cylinders, spheres = frame_triangles(80)
    section["triangles"] = {"all": floor_surface + cylinders + spheres, "cylinders": cylinders,
                            "spheres": spheres, "floor_surface": floor_surface}
    return section


def part_row(report, parts, name):
    e, nothing = parts[name], parts["nothing"]
    full_name = f"FramePart/n:80/filled/Phong/{name}"
    own = name != "nothing"
    return {"name": name, "triangles": f"{e['triangles']:.0f}",
            "vertex_runs": count(e, "vertex_shader_runs"),
            "fragment_runs": count(e, "fragment_shader_runs"),
            "wall": with_spread(report, e, full_name, "demo_ms"), "main": fmt(e["demo_main_ms"]),
            "process": fmt(e["demo_process_ms"]),
            "own": fmt(demo_ms(e) - demo_ms(nothing) if own else None),
            "own_main": fmt(e["demo_main_ms"] - nothing["demo_main_ms"] if own else None),
            "limits": limit_cells(report, e, full_name)}


def frame_triangles(n):
    floor_surface = 2 * n * n + n * (2 * n - 1)
    cylinder = 2 * n * (n + 2 * n - 1)
    sphere = 2 * n * (n - 1)
    return floor_surface, 2 * cylinder, 4 * sphere


def growth(what, times, triangles):
    """The growth of a time against that of the triangle count: by the last
    doubling of n, and by how well time = fixed + per-triangle cost x
    triangles fits all sizes."""
    points = [(n, t, k) for n, t, k in zip(GROWTH, times, triangles) if t is not None and t > 0]
    if len(points) < 3:
        return {"what": what, "too_few": True}
    (n0, t0, k0), (n1, t1, k1) = points[-2], points[-1]
    ks = [k for _, _, k in points]
    ts = [t for _, t, _ in points]
    mean_k = sum(ks) / len(ks)
    mean_t = sum(ts) / len(ts)
    slope = (sum((k - mean_k) * (t - mean_t) for k, t in zip(ks, ts))
             / sum((k - mean_k) ** 2 for k in ks))
    fixed = mean_t - slope * mean_k
    ratio = (t1 / t0) / (k1 / k0)
    return {"what": what, "too_few": False, "n0": n0, "n1": n1,
            "triangle_factor": f"{k1 / k0:.1f}", "time_factor": f"{t1 / t0:.1f}",
            "pace": "slower" if ratio < 0.8 else "faster" if ratio > 1.25 else "same",
            "fixed": f"{fixed:.3g}", "per_triangle": f"{1e6 * slope:.3g}",
            "worst": f"{100 * max(abs(fixed + slope * k - t) / t for k, t in zip(ks, ts)):.0f}"}


def growth_section(run):
    report, frames = run["frame_report"], run["frames"]
    section = {"frames": [], "rebuilds": []}
    frame_times, frame_tris, limit_times, rebuild_times, rebuild_tris = [], [], [], [], []
    for n in GROWTH:
        name = f"GrowthFrame/n:{n}/filled/Phong"
        f = frames.get(name)
        frame_times.append(demo_ms(f))
        frame_tris.append(f["triangles"] if f else None)
        limit_times.append(f.get("trivial_ms") if f else None)
        section["frames"].append({"n": n} if not f else {
            "n": n, "triangles": f"{f['triangles']:.0f}",
            "wall": with_spread(report, f, name, "demo_ms"),
            "per_thousand": fmt(1e6 * demo_ms(f) / f["triangles"] / 1000.0),
            "limits": limit_cells(report, f, name)})
        r = frames.get(f"GrowthRebuildNoDraw/n:{n}")
        fsr = frames.get(f"GrowthRebuildFloorSurface/n:{n}")
        rd = frames.get(f"GrowthRebuild/n:{n}")
        rebuild_times.append(r["median_ms"] if r else None)
        rebuild_tris.append(r["triangles"] if r else None)
        section["rebuilds"].append({"n": n} if not (r and fsr and rd) else {
            "n": n, "triangles": f"{r['triangles']:.0f}",
            "ms": with_spread(report, r, f"GrowthRebuildNoDraw/n:{n}", "median_ms", 3),
            "floor_surface": fmt(fsr["median_ms"], 3), "with_draws": fmt(rd["median_ms"])})
    section["statements"] = [growth("Frame time", frame_times, frame_tris),
                             growth("Trivial-shader limit", limit_times, frame_tris),
                             growth("Rebuild time", rebuild_times, rebuild_tris)]
    return section


def startup_section(startup):
    if not startup:
        return None
    return {"runs": len(startup["demo_ms"]), "demo": fmt(startup["demo_median_ms"]),
            "demo_fastest": fmt(startup["demo_min_ms"]),
            "minimal": fmt(startup["minimal_median_ms"]),
            "minimal_fastest": fmt(startup["minimal_min_ms"]),
            "ratio": f"{startup['ratio_of_medians']:.2f}"}


def idle_section(idle, baseline):
    if not idle:
        return None
    return {"cpu": f"{idle['cpu_seconds']:.2f}", "wall": f"{idle['wall_seconds']:.1f}",
            "per_second": f"{idle['cpu_per_wall_second']:.2f}",
            "baseline": f"{baseline['cpu_per_wall_second']:.2f}" if baseline else None}


def live_edit_section(results):
    report = results.json("live_edit_bench.json")
    if report is None:
        return None
    runs = {entry_name(e): e for e in report.get("benchmarks", [])}
    section = {"target": f"{LIVE_EDIT_TARGET_MS:.0f}", "saves": []}
    for kind, what in LIVE_EDIT_KINDS:
        e = runs.get(f"BM_SaveToFirstFrame/kind:{kind}")
        section["saves"].append({"what": what} if e is None or "p95_ms" not in e else {
            "what": what, "saves": e["iterations"], "rebuilt_p50": fmt(e["rebuilt_p50_ms"]),
            "rebuilt_p95": fmt(e["rebuilt_p95_ms"]), "p50": fmt(e["p50_ms"]),
            "p95": fmt(e["p95_ms"]), "slowest": fmt(e["max_ms"]),
            "ok": e["p95_ms"] <= LIVE_EDIT_TARGET_MS})
    rebuild = runs.get("BM_Rebuild")
    section["rebuild"] = ({"p50": fmt(rebuild["p50_ms"]), "p95": fmt(rebuild["p95_ms"])}
                          if rebuild and "p50_ms" in rebuild else None)
    look = runs.get("BM_WatchCheckUnchanged")
    section["look"] = ({"us": fmt(to_ms(look, "real_time") * 1000.0),
                        "share": fmt(to_ms(look, "real_time") * 60.0 / 10.0, 3)}
                       if look else None)
    loop = results.json("idle-loop.json")
    watched = results.json("idle-loop-watch.json")
    section["idle"] = ({"loop": f"{loop['cpu_per_wall_second']:.3f}",
                        "watched": f"{watched['cpu_per_wall_second']:.3f}"}
                       if loop and watched else None)
    return section


def web_frame_section(web, desktop_phong80):
    """The web build's frame time, beside the desktop's for the same state."""
    if not web:
        return None
    median = web["median_ms_per_frame"]
    desktop = to_ms(desktop_phong80, "real_time") if desktop_phong80 else None
    return {"browser": web["browser"], "renderer": web["renderer"], "size": web["size"],
            "seconds": fmt(web["seconds_per_run"], 0), "runs": web["runs"],
            "median": fmt(median), "rate": fmt(1000.0 / median, 1),
            "each_run": ", ".join(fmt(ms) for ms in web["ms_per_frame"]),
            "desktop": fmt(desktop) if desktop else None,
            "desktop_rate": fmt(1000.0 / desktop, 1) if desktop else None}


def editor_rebuild_section(report):
    if not report:
        return None

    def row(s):
        return {key: fmt(s[f"{key}_ms"], 1) for key in ("median", "p95", "min", "max")}

    return {"runs": report["runs"], "pause": report["pause_ms"],
            "call": row(report["rebuild_call"]), "frame": row(report["to_first_frame"])}


def allocator_section(pairs):
    """frame_bench with and without the allocator setting, in alternating
    processes: per pair and frame, the demo frame's time, page faults per
    round and the process's peak resident memory."""
    if not pairs:
        return None

    def joined(entries, text):
        return ", ".join(text(e) for e in entries)

    rows = []
    for polygons, shading in frame_states():
        name = f"Frame/n:80/{polygons}/{shading}"
        both = [(p[0].get(name), p[1].get(name)) for p in pairs]
        both = [(a, b) for a, b in both if a and b]
        if not both:
            continue
        without, with_it = [a for a, _ in both], [b for _, b in both]
        rows.append({
            "polygons": polygons, "shading": shading,
            "without": joined(without, lambda e: fmt(e["demo_ms"])),
            "with": joined(with_it, lambda e: fmt(e["demo_ms"])),
            "without_faults": joined(without, lambda e: f"{e['page_faults_per_round']:.0f}"),
            "with_faults": joined(with_it, lambda e: f"{e['page_faults_per_round']:.0f}"),
            "faster": sum(1 for a, b in both if b["demo_ms"] < a["demo_ms"]),
            "pairs": len(both)})
    peaks = [[max((e.get("peak_rss_mib", 0) for e in run.values()), default=0) for run in p]
             for p in pairs]
    return {"pairs": len(pairs), "rows": rows,
            "peak_without": ", ".join(f"{a:.0f}" for a, _ in peaks),
            "peak_with": ", ".join(f"{b:.0f}" for _, b in peaks)}


def fills_section(results, baseline):
    """Each fill over its memset, beside the same ratio in the baseline."""
    reports = {name: results.benchmark(name)[1] for name in {pair[1] for pair in FILL_PAIRS}}
    before = baseline.get("wall_times", {}) if baseline else {}
    rows = []
    for mesh, report, fill, memset in FILL_PAIRS:
        entries = reports[report]
        if fill not in entries or memset not in entries:
            continue
        f, m = entries[fill], entries[memset]
        rows.append({"mesh": mesh, "fill": f"{fmt(f['real_time'])} {f['time_unit']}",
                     "memset": f"{fmt(m['real_time'])} {m['time_unit']}",
                     "ratio": f"{f['real_time'] / m['real_time']:.1f}",
                     "before": (f"{before[fill] / before[memset]:.1f}"
                                if fill in before and memset in before else None)})
    if not rows:
        return None
    return {"rows": rows, "baseline_commit": (baseline or {}).get("commit", "–")}


def other_benchmarks(results):
    tables = []
    for name, title in OTHER_BENCHMARKS:
        entries = results.benchmark(name)[1]
        if entries:
            tables.append({"title": title, "rows": [{
                "name": benchmark, "wall": f"{fmt(e['real_time'])} {e.get('time_unit', 'ns')}",
                "cpu": f"{fmt(e['cpu_time'])} {e.get('time_unit', 'ns')}",
                "counters": ", ".join(counter_text(k, v) for k, v in e.items()
                                      if k not in NOT_COUNTERS and isinstance(v, (int, float)))}
                for benchmark, e in entries.items()]})
    return tables


def wall_times(results):
    """Benchmark name -> median wall time in its own unit, of mesh_bench and
    scene_bench: what a later report compares its fills with."""
    times = {}
    for name, _ in OTHER_BENCHMARKS:
        for benchmark, e in results.benchmark(name)[1].items():
            times[benchmark] = e["real_time"]
    return times


def panel_section(results, cores):
    """panel_bench: frames at n = 80 without and with the desktop panel and
    while a slider is dragged, and one set of a parameter; the panel's and
    the drag's cost by difference of medians, judged against the spread of
    the repetitions."""
    report = results.json("panel_bench.json")
    if report is None:
        return None
    runs = medians(report)
    spreads = aggregates(report, "stddev")
    rows = []
    for name, what in PANEL_ROWS:
        e = runs.get(name)
        if e is None or e.get("error_occurred"):
            rows.append({"name": name, "what": what,
                         "skipped": (e or {}).get("error_message", "not run")})
            continue
        unit = e.get("time_unit", "ns")
        rows.append({"name": name, "what": what, "skipped": None,
                     "wall": f"{fmt(e['real_time'])} {unit}",
                     "cpu": f"{fmt(e['cpu_time'])} {unit}"})
    load = results.json("panel-load.json")
    section = {"rows": rows, "repetitions": repetitions_of(report), "cores": cores,
               "load": ({"before": float(load["before"].split()[0]),
                         "after": float(load["after"].split()[0])} if load else None),
               "panel": None, "drag": None}
    if not usable(runs.get("BM_FrameWithoutPanel")):
        return section

    def cost(name):
        """Frames of `name` less those without the panel, against twice the
        larger standard deviation of the two over the repetitions."""
        e, without = runs.get(name), runs["BM_FrameWithoutPanel"]
        if not usable(e):
            return None
        wall = to_ms(e, "real_time") - to_ms(without, "real_time")
        spread = max((to_ms(spreads[n], "real_time") for n in (name, "BM_FrameWithoutPanel")
                      if n in spreads), default=None)
        return {"wall": fmt(wall), "cpu": fmt(to_ms(e, "cpu_time") - to_ms(without, "cpu_time")),
                "spread": fmt(spread) if spread is not None else None,
                "measurable": spread is None or abs(wall) > 2 * spread}

    section["panel"] = cost("BM_FrameWithPanel")
    section["drag"] = cost("BM_FrameWhileSliderDragged/panel:0")
    one_set = runs.get("BM_SetParameter")
    if section["drag"] and usable(one_set):
        sets = runs["BM_FrameWhileSliderDragged/panel:0"].get("sets_per_frame", 0)
        section["drag"].update({"sets": f"{sets:.0f}",
                                "one_set": fmt(to_ms(one_set, "real_time") * 1e6),
                                "sets_us": fmt(sets * to_ms(one_set, "real_time") * 1e3)})
    elif section["drag"]:
        section["drag"].update({"sets": None})
    return section


def usable(entry):
    return entry is not None and not entry.get("error_occurred")


def repetitions_of(report):
    repetitions = None
    for entry in (report or {}).get("benchmarks", []):
        repetitions = entry.get("repetitions", repetitions)
    return repetitions or 1


def page_section(results):
    """The page's files raw and gzipped, its start and the frame time under
    a pointer storm (web/bench/page-start.mjs), and the -O3 build against
    the -Os build: module sizes and frame time over rounds taken in turns."""
    start = results.json("page-start.json")
    if start is None:
        return None

    def kb(size):
        return f"{size / 1024:.1f}"

    def sizes(files, name):
        f = next((f for f in files or [] if f["name"] == name), None)
        return f"{kb(f['bytes'])} / {kb(f['gzip'])}" if f else "–"

    first = start["first_frame_ms"]
    section = {
        "files": [{"name": f["name"], "raw": kb(f["bytes"]), "gzip": kb(f["gzip"])}
                  for f in start["files"]],
        "total": {"raw": kb(sum(f["bytes"] for f in start["files"])),
                  "gzip": kb(sum(f["gzip"] for f in start["files"]))},
        "browser": start["browser"], "loads": len(first),
        "median": f"{start['median_first_frame_ms']:.0f}", "fastest": f"{min(first):.0f}",
        "slowest": f"{max(first):.0f}",
        "ok": start["median_first_frame_ms"] < PAGE_START_TARGET_MS,
        "target": f"{PAGE_START_TARGET_MS / 1000:.0f}",
        "load": f"{start['load_average_1min']:.1f}", "cores": start["cores"],
        "moves": f"{start['pointer_moves_per_second']:.0f}",
        "seconds": f"{start['seconds_per_span']:g}",
        "storm": f"{start['frame_ms_pointer_storm']:.1f}",
        "quiet": f"{start['frame_ms_quiet']:.1f}", "builds": None}
    o3 = results.json_lines("page-frames-O3.json")
    small = results.json_lines("page-frames-Os.json")
    if o3 and small:
        o3_frame = median([r["median_ms_per_frame"] for r in o3])
        os_frame = median([r["median_ms_per_frame"] for r in small])
        os_files = results.json("page-os-sizes.json")
        load = results.json("page-frames-load.json")
        averages = [start["load_average_1min"]]
        if load:
            averages = [float(load["before"].split()[0]), float(load["after"].split()[0])]
        section["builds"] = {
            "rounds": min(len(o3), len(small)),
            "load": [f"{a:.1f}" for a in averages] if load else None,
            "rows": [{"build": "-O3", "wasm": sizes(start["files"], "glintara.wasm"),
                      "js": sizes(start["files"], "glintara.js"), "frame": f"{o3_frame:.1f}"},
                     {"build": "-Os", "wasm": sizes(os_files, "glintara.wasm"),
                      "js": sizes(os_files, "glintara.js"), "frame": f"{os_frame:.1f}"}],
            "loaded": max(averages) > start["cores"] / 2,
            "os_no_slower": os_frame <= o3_frame}
    return section


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2
