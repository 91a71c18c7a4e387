"""Reading the lines with which the log counts the repeats of a line it wrote in full once."""
import re


def repeats(out, summary):
    """The repeats that the lines '<summary> (repeated N times)' count, added up: how often the
    line came after its first time, however the counts fell into seconds."""
    pattern = re.escape(summary) + r" \(repeated (\d+) times?\)\n"
    return sum(int(n) for n in re.findall(pattern, out))
