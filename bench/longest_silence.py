#!/usr/bin/env python3
"""The longest stretch of silence inside a recorded sound, in milliseconds.

usage: longest_silence.py RECORDING RATE SECONDS

RECORDING holds raw signed 16-bit little-endian mono samples at RATE, as parec
writes them. The sound is taken to begin at its first sample louder than the
threshold and to last SECONDS from there; what comes before and after (the
player starting and ending) is not looked at. Prints the longest run of quiet
samples within it, so two files that join without a gap give 0.0. A single
quiet sample is where a tone crosses zero, not silence, and is not counted.
"""
import array
import sys

# About -72 dBFS: far below the tones played, above the rounding noise of
# software volume and resampling.
THRESHOLD = 8


def longest_silence_ms(samples, rate, seconds):
    start = next((i for i, s in enumerate(samples) if abs(s) > THRESHOLD), None)
    if start is None:
        raise ValueError("the recording holds no sound")
    end = min(len(samples), start + int(seconds * rate))
    if end - start < int(seconds * rate):
        raise ValueError("the recording ends before the sound it should hold")
    longest = run = 0
    for s in samples[start:end]:
        run = run + 1 if abs(s) <= THRESHOLD else 0
        longest = max(longest, run)
    return 0.0 if longest < 2 else longest * 1000.0 / rate


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    samples = array.array("h")
    with open(sys.argv[1], "rb") as recording:
        data = recording.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder != "little":
        samples.byteswap()
    try:
        print(f"{longest_silence_ms(samples, int(sys.argv[2]), float(sys.argv[3])):.1f}")
    except ValueError as error:
        sys.exit(f"{sys.argv[1]}: {error}")


if __name__ == "__main__":
    main()
