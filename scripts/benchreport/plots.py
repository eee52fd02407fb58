"""The report's two plots, frame time and rebuild time against n, drawn with
Debian's matplotlib; without it the report has no plots."""

import os

from benchreport.results import repetition_values
from benchreport.sections import FRAME_TARGET_MS, GROWTH, REBUILD_TARGET_MS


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
