#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md and its plots (docs/images/) from the results
that scripts/bench collects: Google Benchmark JSON files (frame_bench, its
2-core run, and mesh_bench and scene_bench where they were built), the
start-up and idle figures of startup_bench, panel_bench's, the web
measurements (the page's frames, its editor, its size and start), and what
the script read of the run itself (load, X server, build flags).

The figures of each section come from benchreport/sections.py, the text
from benchreport/PERFORMANCE.md.j2. Beside the report it writes the wall
times of mesh_bench and scene_bench to docs/performance-figures.json; the
fills section compares with such a file kept as
docs/performance-baseline.json."""

import argparse
import datetime
import json
import os
import sys

sys.dont_write_bytecode = True

import jinja2  # noqa: E402  (Debian's python3-jinja2)

from benchreport import cells, sections  # noqa: E402
from benchreport.plots import write_plots  # noqa: E402
from benchreport.results import Results, load_json  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
NOTES = os.path.join(ROOT, "bench", "PerformanceNotes.md")
LIMIT_HEADER = "Trivial ms | Unlit ms | × trivial | × unlit"
LIMIT_RULE = "---|---|---|---"
# Lines of the template that start a line of the report of their own;
# other lines continue the one before.
OWN_LINE_STARTS = ("|", "#", "- ", "![")


def parse_arguments():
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
    parser.add_argument("--baseline", default=os.path.join(ROOT, "docs",
                                                           "performance-baseline.json"),
                        help="figures of an earlier run that the fills are compared with")
    parser.add_argument("--figures", default="",
                        help="where this run's figures go (default: "
                             "performance-figures.json beside --output)")
    return parser.parse_args()


def load_run(results):
    frame_report, frames = results.benchmark("frame_bench")
    two_core_report, two_cores = results.benchmark("frame_bench_2cores")
    return {"frame_report": frame_report, "frames": frames, "two_core_report": two_core_report,
            "two_cores": two_cores, "two_core_cpus": results.text("two-core-cpus.txt"),
            "startup": results.json("startup.json")}


def machine(args, run, results):
    context = (run["frame_report"] or {}).get("context", {})
    return {"cpu_model": args.cpu_model, "cores": args.cores, "kernel": args.kernel,
            "x_server": args.x_server,
            "gl_renderer": context.get("gl_renderer", "unknown"),
            "gl_version": context.get("gl_version", "unknown"),
            "build": sections.build_flags(args.compile_commands),
            "load": sections.machine_load(results.json("load.json"))}


def report_values(args, results, images_dir, output_dir):
    run = load_run(results)
    return {
        "date": datetime.date.today().isoformat(),
        "repetitions": sections.repetitions_of(run["frame_report"]),
        "machine": machine(args, run, results),
        "limit_header": LIMIT_HEADER, "limit_rule": LIMIT_RULE,
        "targets": sections.targets(run),
        "two_cores": sections.two_cores(run),
        "frames": sections.frames_section(run),
        "growth": sections.growth_section(run),
        "plots": {"frame": None, "rebuild": None,
                  **write_plots(run["frame_report"], run["frames"], images_dir)},
        "images_link": os.path.relpath(images_dir, output_dir),
        "startup": sections.startup_section(run["startup"]),
        "idle": sections.idle_section(results.json("idle.json"),
                                      results.json("idle-baseline.json")),
        "live_edit": sections.live_edit_section(results),
        "web_frame": sections.web_frame_section(results.json("web-frame.json"),
                                                run["frames"].get("Frame/n:80/filled/Phong")),
        "editor_rebuild": sections.editor_rebuild_section(results.json("editor-rebuild.json")),
        "allocator": sections.allocator_section(results.allocator_pairs()),
        "fills": sections.fills_section(results, load_json(args.baseline)),
        "others": sections.other_benchmarks(results),
        "panel": sections.panel_section(results, args.cores),
        "page": sections.page_section(results),
    }


def join_continued_lines(text):
    """One line of the report for each line of the template that starts one
    (see OWN_LINE_STARTS), with the lines that continue it."""
    lines = []
    continues = False
    for line in text.split("\n"):
        if not line.strip():
            lines.append("")
            continues = False
        elif continues and not line.lstrip().startswith(OWN_LINE_STARTS):
            lines[-1] += " " + line.strip()
        else:
            lines.append(line.strip())
            continues = True
    return "\n".join(lines)


def render(values):
    environment = jinja2.Environment(loader=jinja2.FileSystemLoader(os.path.join(HERE,
                                                                                 "benchreport")),
                                     trim_blocks=True, lstrip_blocks=True,
                                     undefined=jinja2.StrictUndefined, autoescape=False)
    environment.filters["verdict"] = cells.verdict
    text = join_continued_lines(environment.get_template("PERFORMANCE.md.j2").render(values))
    if os.path.exists(NOTES):
        with open(NOTES) as f:
            text = text.rstrip("\n") + "\n\n" + f.read()
    return text.rstrip("\n") + "\n"


def main():
    args = parse_arguments()
    output_dir = os.path.dirname(os.path.abspath(args.output))
    images_dir = args.images or os.path.join(output_dir, "images")
    results = Results(args.results)
    with open(args.output, "w") as f:
        f.write(render(report_values(args, results, images_dir, output_dir)))
    figures = args.figures or os.path.join(output_dir, "performance-figures.json")
    with open(figures, "w") as f:
        json.dump({"wall_times": sections.wall_times(results)}, f, indent=2, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
