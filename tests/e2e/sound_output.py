"""Measures the sound that SDL's disk driver recorded for a sound_* case.

The mixer writes float32 stereo at 48 kHz; every test sound is mono, so both sides are equal
and only the left one is read. Times are in seconds from the start of the recording.

The recording's clock is not the wall clock: the disk driver writes a buffer, sleeps and writes
the next, and falls behind real time when the machine is busy. So a case's driver runs follow()
while the engine runs, noting how long the recording was when each timeline step was logged;
the checks compare the sound with those times.
"""
import array
import math
import os
import re
import time

RATE = 48000
# Quieter than any test sound at any volume the cases use; louder than rounding noise.
THRESHOLD = 1e-3


def read(ctx, name="out.raw"):
    with open(os.path.join(ctx.game, name), "rb") as f:
        data = f.read()
    samples = array.array("f")
    samples.frombytes(data[:len(data) // 8 * 8])
    return samples[0::2]


def segments(samples, gap=0.005):
    """The stretches that are audible, as (start, end); silences shorter than gap are bridged."""
    found = []
    start = last = None
    bridge = int(gap * RATE)
    for i, value in enumerate(samples):
        if abs(value) > THRESHOLD:
            if start is None:
                start = i
            elif i - last > bridge:
                found.append((start / RATE, (last + 1) / RATE))
                start = i
            last = i
    if start is not None:
        found.append((start / RATE, (last + 1) / RATE))
    return found


def window(samples, start, end):
    return samples[int(start * RATE):int(end * RATE)]


def peak(samples, start, end):
    return max((abs(v) for v in window(samples, start, end)), default=0.0)


def tone_level(samples, start, end, frequency):
    """The amplitude of one sine frequency over a stretch (a single-bin Fourier transform)."""
    part = window(samples, start, end)
    step = 2 * math.pi * frequency / RATE
    re_sum = sum(v * math.cos(step * i) for i, v in enumerate(part))
    im_sum = sum(v * math.sin(step * i) for i, v in enumerate(part))
    return 2 * math.hypot(re_sum, im_sum) / max(len(part), 1)


# A step's change is heard from the next buffer the mixer fills (1024 frames, 21 ms), and the
# file holds what the driver wrote a little later.
STEP_TOLERANCE = 0.1
STEP_LINE = re.compile(r"\$ step (\S+) at ")
STEP_DONE = re.compile(r"\$ step (\S+) done")


class StepTime(float):
    """Where a step's change went into the recording, at the latest: the recording's length when
    the driver saw the line logged after the step's function. `earliest` is its length before
    the last look that did not yet hold the line logged before the function."""

    def __new__(cls, latest, earliest):
        value = super().__new__(cls, latest)
        value.earliest = earliest
        return value


def follow(ctx, name="out.raw"):
    """Until the engine exits, brackets each timeline step by the recording's length: a look
    reads the length, then the output, then the length again. The output holds every line
    printed before it was read, so however long a busy machine stalls this driver or the
    engine, a step's change lies between those bounds."""
    path = os.path.join(ctx.game, name)

    def length():
        return (os.path.getsize(path) if os.path.exists(path) else 0) / 8.0 / RATE

    earliest = {}
    latest = {}
    before = 0.0
    while True:
        done = ctx.proc.poll() is not None
        start = length()
        out = ctx.output()
        end = length()
        for match in STEP_LINE.finditer(out):
            earliest.setdefault(match.group(1), before)
        for match in STEP_DONE.finditer(out):
            latest.setdefault(match.group(1), end)
        before = start
        if done:
            break
        time.sleep(0.002)
    ctx.steps = {step: StepTime(latest.get(step, end), at) for step, at in earliest.items()}


def steps(ctx):
    """The recording time of each timeline step, by name (follow() must have run)."""
    return ctx.steps


def near(what, value, expected, tolerance):
    assert abs(value - expected) <= tolerance, "%s: %.4f, expected %.4f +- %.4f" % (
        what, value, expected, tolerance)


def near_step(what, recorded, expected):
    """Compares a time in the recording with a step's: between the look before the driver saw
    the step and the look that saw it, however far apart a busy machine put them."""
    earliest = getattr(expected, "earliest", expected)
    assert earliest - STEP_TOLERANCE <= recorded <= expected + STEP_TOLERANCE, \
        "%s: %.4f, expected %.4f to %.4f +- %.4f" % (what, recorded, earliest, expected, STEP_TOLERANCE)


def describe(found):
    return ", ".join("%.3f-%.3f" % s for s in found)
