#!/usr/bin/env python3
"""Synthesises the game's sounds and encodes them as Ogg Vorbis (needs oggenc from vorbis-tools).

    python3 assets/audio/make_sounds.py [OUT_DIR]

Every sound is made from sine, bell (two-operator FM) and filtered-noise voices with short
envelopes, mono at 22050 Hz. The background music is written as a whole number of bars with
the note tails wrapped round to the start, so it loops without a click.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi


def note(name):
    """'C5' -> frequency (A4 = 440 Hz)."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave + 1) - 69) / 12)


class Track:
    def __init__(self, seconds, wrap=False):
        self.buf = [0.0] * int(seconds * RATE)
        self.wrap = wrap

    def add(self, start, samples):
        i0 = int(start * RATE)
        n = len(self.buf)
        for k, v in enumerate(samples):
            i = i0 + k
            if i < 0 or i >= n:
                if not self.wrap:
                    continue
                i %= n
            self.buf[i] += v

    def normalised(self, peak=0.89):
        top = max(1e-9, max(abs(v) for v in self.buf))
        return [v * peak / top for v in self.buf]


def envelope(t, length, attack, release):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freq, length, amp=0.5, attack=0.005, decay=6.0, glide=0.0, harmonics=(1.0,)):
    """A plucked tone: exponential decay, optional pitch glide (octaves over the length)."""
    out = []
    phase = 0.0
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        f = freq * 2 ** (glide * t / length)
        phase += TAU * f / RATE
        v = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics))
        out.append(amp * v * math.exp(-decay * t) * envelope(t, length, attack, 0.01))
    return out


def bell(freq, length, amp=0.4, ratio=3.5, index=2.0, decay=4.0):
    """Two-operator FM bell: bright strike that mellows as the modulation decays."""
    out = []
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        mod = index * math.exp(-decay * 1.5 * t) * math.sin(TAU * freq * ratio * t)
        v = math.sin(TAU * freq * t + mod)
        out.append(amp * v * math.exp(-decay * t) * envelope(t, length, 0.002, 0.02))
    return out


def noise(length, amp=0.3, cutoff_from=800.0, cutoff_to=4000.0, attack=0.05, seed=1):
    """Band of noise whose low-pass cutoff sweeps: a whoosh."""
    rnd = random.Random(seed)
    out = []
    y = 0.0
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        cutoff = cutoff_from + (cutoff_to - cutoff_from) * t / length
        a = 1 - math.exp(-TAU * cutoff / RATE)
        y += a * (rnd.uniform(-1, 1) - y)
        out.append(amp * y * envelope(t, length, attack, length * 0.6))
    return out


def pad(freqs, length, amp=0.12, attack=0.3, release=0.5):
    out = []
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(TAU * f * t) + 0.3 * math.sin(TAU * 2 * f * t) for f in freqs)
        out.append(amp * v / len(freqs) * envelope(t, length, attack, release))
    return out


def coin(track, start, pitch=1.0, amp=0.45):
    """The two-note ping of a coin."""
    track.add(start, bell(note("B5") * pitch, 0.12, amp, ratio=5.0, index=1.2, decay=12))
    track.add(start + 0.07, bell(note("E6") * pitch, 0.5, amp, ratio=5.0, index=1.2, decay=6))


def sparkle(track, start, length, count, seed=3, amp=0.18):
    rnd = random.Random(seed)
    scale = ["C6", "D6", "E6", "G6", "A6", "C7"]
    for _ in range(count):
        t = start + rnd.uniform(0, length)
        track.add(t, bell(note(rnd.choice(scale)), 0.35, amp * rnd.uniform(0.5, 1.0), ratio=7.0,
                          index=0.8, decay=9))


# --- the sounds ---------------------------------------------------------------------------

def paint_effect():
    """A tap that fills: a soft rising bloop with a drop of sparkle."""
    t = Track(0.45)
    t.add(0.0, tone(note("G4"), 0.22, 0.6, decay=14, glide=1.0, harmonics=(1.0, 0.25)))
    t.add(0.04, bell(note("G6"), 0.3, 0.18, ratio=4.0, index=0.7, decay=10))
    return t


def completed():
    """An automatic painting step: a light double ding."""
    t = Track(0.6)
    t.add(0.0, bell(note("E5"), 0.35, 0.35, ratio=3.0, index=1.0, decay=9))
    t.add(0.08, bell(note("A5"), 0.45, 0.35, ratio=3.0, index=1.0, decay=7))
    return t


def clearance():
    """A finished picture: a rising arpeggio into a held major chord, with sparkle."""
    t = Track(2.8)
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        t.add(0.11 * i, tone(note(n), 0.4, 0.35, decay=5, harmonics=(1.0, 0.5, 0.25)))
    for n in ["C5", "E5", "G5", "C6"]:
        t.add(0.5, tone(note(n), 2.1, 0.22, attack=0.02, decay=1.6, harmonics=(1.0, 0.6, 0.3, 0.15)))
    t.add(0.5, tone(note("C3"), 1.8, 0.3, decay=2.0, harmonics=(1.0, 0.4)))
    sparkle(t, 0.5, 1.4, 14, seed=7)
    return t


def video():
    """A rewarded video starts: a whoosh that lands on a bright chime."""
    t = Track(1.1)
    t.add(0.0, noise(0.45, 0.5, 600, 5000, attack=0.3, seed=11))
    t.add(0.38, bell(note("E6"), 0.6, 0.35, ratio=3.0, index=1.5, decay=6))
    t.add(0.46, bell(note("B6"), 0.6, 0.25, ratio=3.0, index=1.5, decay=6))
    return t


def red_envelope_comes():
    """A red packet arrives: festive rising pentatonic chimes over a soft drum."""
    t = Track(1.4)
    t.add(0.0, tone(110.0, 0.3, 0.5, decay=12, glide=-0.6))
    for i, n in enumerate(["G5", "A5", "C6", "D6", "E6", "G6"]):
        t.add(0.07 * i, bell(note(n), 0.5, 0.28, ratio=3.5, index=1.2, decay=6))
    t.add(0.45, bell(note("C7"), 0.9, 0.2, ratio=3.5, index=1.0, decay=4))
    return t


def red_effect():
    """The shine of the red-packet panel: a shimmer of high bells."""
    t = Track(1.2)
    t.add(0.0, noise(0.8, 0.12, 3000, 7000, attack=0.2, seed=5))
    sparkle(t, 0.0, 0.8, 16, seed=13, amp=0.22)
    return t


def received_red_envelope():
    """A red packet is taken: a shower of coins ending on a ring."""
    t = Track(1.4)
    rnd = random.Random(21)
    for i in range(9):
        coin(t, 0.06 * i + rnd.uniform(0, 0.02), pitch=rnd.uniform(0.9, 1.15), amp=0.3)
    t.add(0.6, bell(note("G6"), 0.8, 0.3, ratio=4.0, index=1.0, decay=4))
    return t


def red_envelope():
    """The wallet opens: a short coin jingle."""
    t = Track(0.9)
    coin(t, 0.0, 1.0, 0.4)
    coin(t, 0.12, 1.12, 0.35)
    return t


def baigei():
    """The dividend panel opens: a brassy ta-da."""
    t = Track(1.5)
    for n in ["G4", "B4", "D5"]:
        t.add(0.0, tone(note(n), 0.16, 0.3, decay=8, harmonics=(1.0, 0.7, 0.5, 0.3)))
    for n in ["C5", "E5", "G5", "C6"]:
        t.add(0.18, tone(note(n), 1.2, 0.25, attack=0.01, decay=2.2, harmonics=(1.0, 0.7, 0.5, 0.3)))
    sparkle(t, 0.2, 0.7, 8, seed=17)
    return t


def zaici():
    """A dividend reward is taken: two coins and a rising chime."""
    t = Track(1.1)
    coin(t, 0.0, 1.0, 0.35)
    coin(t, 0.1, 1.2, 0.3)
    for i, n in enumerate(["E6", "G6", "C7"]):
        t.add(0.25 + 0.08 * i, bell(note(n), 0.5, 0.22, ratio=3.0, index=1.0, decay=6))
    return t


def pakect_fly():
    """Red-packet particles reach the balance: a quick whoosh into a coin ping."""
    t = Track(0.8)
    t.add(0.0, noise(0.3, 0.4, 1500, 6000, attack=0.2, seed=29))
    coin(t, 0.22, 1.1, 0.4)
    return t


def bgm1():
    """Background music: a light, warm loop in C major pentatonic, 96 beats a minute, 8 bars."""
    beat = 60.0 / 96
    bars = 8
    t = Track(bars * 4 * beat, wrap=True)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]] * 2
    roots = ["C3", "A2", "F2", "G2"] * 2
    for bar in range(bars):
        start = bar * 4 * beat
        # Each chord swells in over the last one's tail, so the bed never dips at a bar line.
        t.add(start - 0.3, pad([note(n) for n in chords[bar]], 4 * beat + 1.2, amp=0.08,
                               attack=0.6, release=0.9))
        for b in (0, 2):
            t.add(start + b * beat, tone(note(roots[bar]), beat * 1.8, 0.2, decay=2.5,
                                         harmonics=(1.0, 0.35)))
    melody = [
        "E5", None, "G5", "A5", "G5", None, "E5", "D5",
        "C5", None, "D5", "E5", "A4", None, None, None,
        "C5", None, "D5", "E5", "G5", None, "A5", "G5",
        "E5", None, "D5", None, "D5", None, None, None,
        "E5", None, "G5", "A5", "C6", None, "A5", "G5",
        "A5", None, "G5", "E5", "C5", None, None, None,
        "D5", None, "E5", "G5", "E5", None, "D5", "C5",
        "D5", None, "C5", None, "C5", None, None, None,
    ]
    for i, n in enumerate(melody):
        if n:
            t.add(i * beat / 2, bell(note(n), 0.9, 0.36, ratio=2.0, index=0.9, decay=3.2))
    # A soft shaker on the off-beats keeps it moving.
    for i in range(bars * 4):
        t.add((i + 0.5) * beat, noise(0.06, 0.05, 5000, 8000, attack=0.005, seed=i))
    return t


SOUNDS = {
    "BGM1": (bgm1, 0),
    "PaintEffect": (paint_effect, 2),
    "completed": (completed, 2),
    "Clearance": (clearance, 2),
    "Video": (video, 2),
    "RedEnvelopeComes": (red_envelope_comes, 2),
    "RedEffect": (red_effect, 2),
    "ReceivedRedEnvelope": (received_red_envelope, 2),
    "RedEnvelope": (red_envelope, 2),
    "baigei": (baigei, 2),
    "zaici": (zaici, 2),
    "PakectFly": (pakect_fly, 2),
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in samples))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        for name, (make, quality) in SOUNDS.items():
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, make().normalised())
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "-o",
                            os.path.join(out_dir, name + ".ogg"), wav], check=True)
            print(name)


if __name__ == "__main__":
    main()
