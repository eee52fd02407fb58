"""Figures as the report's tables and sentences show them."""

from benchreport.results import repetition_values


def fmt(value, digits=2):
    if value is None:
        return "–"
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 10:
        return f"{value:.1f}"
    return f"{value:.{digits}f}"


def with_spread(report, entry, name, key, digits=2):
    """The median of `key` with the lowest and highest repetition beside it."""
    if entry is None or key not in entry:
        return "–"
    values = repetition_values(report, name, key)
    text = f"{entry[key]:.{digits}f}"
    if len(values) > 1:
        text += f" ({min(values):.{digits}f}–{max(values):.{digits}f})"
    return text


def count(entry, key):
    """A pipeline statistic, which the driver may not offer."""
    return f"{entry[key]:.0f}" if key in entry else "–"


def verdict(ok):
    return "**met**" if ok else "**missed**"


def counter_text(key, value):
    if key == "bytes_per_second":
        return f"{value / 1e9:.1f} GB/s"
    return f"{key} {fmt(value)}"


def limit_cells(report, entry, name):
    """The limit benchmark's cells beside one frame figure: the trivial and
    unlit frames' times and the demo's ratios to them."""
    if entry is None:
        return "– | – | – | –"
    return (f"{fmt(entry.get('trivial_ms'))} | {fmt(entry.get('unlit_ms'))} | "
            f"{with_spread(report, entry, name, 'x_trivial')} | "
            f"{with_spread(report, entry, name, 'x_unlit')}")


def demo_ms(entry):
    return entry["demo_ms"] if entry and "demo_ms" in entry else None


def frame_rate(entry):
    ms = demo_ms(entry)
    return 1000.0 / ms if ms else None
