"""The results folder of one scripts/bench run: Google Benchmark JSON files,
startup_bench's and the web measurements' JSON objects (some files hold one
a line, a line a round), and small text files, read into plain dicts."""

import json
import os
import re


def load_json(path):
    if not path or not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def read_text(path):
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return f.read().strip()


def base_name(run_name):
    """Strips the suffixes Google Benchmark adds for the run's settings."""
    return re.sub(r"(/(process_time|real_time|manual_time|iterations:\d+|repeats:\d+"
                  r"|min_time:[0-9.]+))+$", "", run_name)


def entry_name(entry):
    return base_name(entry.get("run_name", entry["name"]))


def aggregates(report, aggregate):
    """name -> the aggregate of that kind ("median", "stddev", ...)."""
    return {entry_name(entry): entry for entry in (report or {}).get("benchmarks", [])
            if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") == aggregate}


def medians(report):
    """name -> the median aggregate (or the single run when not repeated)."""
    result = {}
    for entry in (report or {}).get("benchmarks", []):
        name = entry_name(entry)
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                result[name] = entry
        elif name not in result:
            result[name] = entry
    return result


def repetition_values(report, name, key):
    """The values of `key` in every repetition of benchmark `name`."""
    return [entry[key] for entry in (report or {}).get("benchmarks", [])
            if entry.get("run_type") == "iteration" and entry_name(entry) == name
            and key in entry]


def to_ms(entry, key):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry[key] * scale


class Results:
    """One run's files, by the names scripts/bench gives them."""

    def __init__(self, folder):
        self.folder = folder

    def json(self, name):
        return load_json(os.path.join(self.folder, name))

    def json_lines(self, name):
        """A file of one JSON object a line (one a round of a measurement)."""
        text = self.text(name)
        return [json.loads(line) for line in text.split("\n") if line.strip()] if text else None

    def text(self, name):
        return read_text(os.path.join(self.folder, name))

    def benchmark(self, name):
        """A Google Benchmark report and its medians by benchmark name."""
        report = self.json(f"{name}.json")
        return report, medians(report)

    def allocator_pairs(self):
        """The medians of frame_bench without and with the allocator
        setting, pair by pair, for as many pairs as were run."""
        pairs = []
        while True:
            runs = [self.json(f"allocator-{kind}-{len(pairs) + 1}.json")
                    for kind in ("default", "demo")]
            if not all(runs):
                return pairs
            pairs.append([medians(run) for run in runs])
