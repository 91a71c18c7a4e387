#!/usr/bin/env python3
"""Writes the small test sounds that the sound_* cases link to (run once; the files are kept).

All are 16-bit mono at 8000 Hz, so the mixer resamples them to the output rate:
  tone300.wav  300 Hz at amplitude 0.4, 0.3 s
  tone500.wav  500 Hz at amplitude 0.4, 0.3 s
  ramp.wav     300 Hz whose amplitude rises evenly from 0.1 to 0.8 over 0.4 s, so a position
               in it can be told from its level
"""
import math
import os
import struct
import wave

RATE = 8000


def write(name, frequency, seconds, envelope):
    frames = int(RATE * seconds)
    data = b"".join(
        struct.pack("<h", round(32767 * envelope(i / frames) * math.sin(2 * math.pi * frequency * i / RATE)))
        for i in range(frames))
    with wave.open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(data)


if __name__ == "__main__":
    write("tone300.wav", 300, 0.3, lambda t: 0.4)
    write("tone500.wav", 500, 0.3, lambda t: 0.4)
    write("ramp.wav", 300, 0.4, lambda t: 0.1 + 0.7 * t)
