#!/usr/bin/env python3
"""Writes the game's sounds to assets/sounds/: short synthesised effects and the
run's music loop, mono IMA ADPCM WAV at 22050 Hz (4 bits a sample: a quarter of
16-bit PCM, for the browser's download), or mu-law (8 bits a sample) for the loud
square waves ADPCM cannot follow. Standard library only; the same script always
writes the same files.

    python3 scripts/make_sounds.py [--out DIR]

Change a sound below (its recipe is a few lines of oscillators and envelopes)
and run it again. The game finds each sound by its file name."""

import argparse
import bisect
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def env(n, attack=0.005, decay=None, curve=5.0):
    """Quick linear attack, then an exponential fall to near nothing at the end."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append(math.exp(-curve * t) * (1 - t))
    return out


def tone(freq_from, freq_to, seconds, shape="sine", vibrato=0.0, vib_rate=6.0):
    """An oscillator sweeping from one frequency to another (exponentially)."""
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq_from * (freq_to / freq_from) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * p - 1
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out.append(v)
    return out


def noise(seconds, seed, smooth=0.0):
    """White noise, optionally low-passed (smooth near 1 = darker)."""
    rnd = random.Random(seed)
    out, last = [], 0.0
    for _ in range(int(seconds * RATE)):
        last = smooth * last + (1 - smooth) * rnd.uniform(-1, 1)
        out.append(last)
    return out


def shaped(samples, envelope):
    return [s * e for s, e in zip(samples, envelope)]


def mix(*parts):
    """Adds (gain, samples, start seconds) parts into one sound."""
    n = max(int(start * RATE) + len(s) for _, s, start in parts)
    out = [0.0] * n
    for gain, s, start in parts:
        o = int(start * RATE)
        for i, v in enumerate(s):
            out[o + i] += gain * v
    return out


def hit(low_from, low_to, seconds, seed, body=1.0, crunch=0.6, smooth=0.5):
    n = int(seconds * RATE)
    thump = shaped(tone(low_from, low_to, seconds), env(n, 0.002, curve=6))
    burst = shaped(noise(seconds, seed, smooth), env(n, 0.001, curve=14))
    return mix((body, thump, 0), (crunch, burst, 0))


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(v) for v in samples))
    # A few milliseconds of fade at both ends: no clicks.
    fade = int(0.003 * RATE)
    out = [v * peak / top for v in samples]
    for i in range(min(fade, len(out))):
        out[i] *= i / fade
        out[-1 - i] *= i / fade
    return out


def sounds():
    s = {}
    # Power-up: a bright two-partial chime; the game raises its pitch along a chain.
    n = int(0.22 * RATE)
    s["Pickup"] = mix((1.0, shaped(tone(1046.5, 1046.5, 0.22), env(n, 0.002, curve=7)), 0),
                      (0.4, shaped(tone(2093, 2093, 0.22), env(n, 0.002, curve=10)), 0),
                      (0.25, shaped(tone(1568, 1568, 0.16), env(int(0.16 * RATE), 0.002, curve=8)), 0.03))
    # Portal: a rising shimmer through the gate.
    n = int(0.34 * RATE)
    s["Portal"] = mix((0.8, shaped(tone(520, 1250, 0.34, vibrato=0.015, vib_rate=18), env(n, 0.03, curve=4)), 0),
                      (0.4, shaped(tone(780, 1875, 0.34), env(n, 0.03, curve=5)), 0),
                      (0.2, shaped(noise(0.34, 1, 0.3), env(n, 0.08, curve=5)), 0))
    s["DemonPunch"] = hit(170, 55, 0.16, 2, body=1.0, crunch=0.7)
    # Hazard smashed: a crash of metal and a thump.
    n = int(0.42 * RATE)
    s["HazardSmash"] = mix((0.9, hit(140, 40, 0.3, 3, crunch=0.9, smooth=0.2), 0),
                           (0.5, shaped(tone(1900, 1300, 0.42, "square"), env(n, 0.001, curve=12)), 0),
                           (0.5, shaped(noise(0.42, 4, 0.05), env(n, 0.001, curve=7)), 0.02))
    # Rage: a climbing roar, and a falling breath when it ends.
    n = int(0.55 * RATE)
    s["RageStart"] = mix((0.7, shaped(tone(160, 720, 0.55, "saw", vibrato=0.03, vib_rate=11), env(n, 0.05, curve=2.5)), 0),
                         (0.5, shaped(tone(240, 1080, 0.55, "square"), env(n, 0.05, curve=3)), 0),
                         (0.3, shaped(noise(0.55, 5, 0.6), env(n, 0.2, curve=3)), 0))
    n = int(0.38 * RATE)
    s["RageEnd"] = mix((0.7, shaped(tone(640, 180, 0.38, "triangle"), env(n, 0.01, curve=3)), 0),
                       (0.3, shaped(noise(0.38, 6, 0.8), env(n, 0.01, curve=4)), 0))
    # Death: three falling notes.
    notes = [(392.0, 0.0), (329.6, 0.16), (261.6, 0.32)]
    s["Death"] = mix(*[(0.6, shaped(tone(f, f * (0.9 if i == 2 else 1), 0.3 if i == 2 else 0.16, "square"),
                                    env(int((0.3 if i == 2 else 0.16) * RATE), 0.004, curve=3)), at)
                       for i, (f, at) in enumerate(notes)])
    s["Punch"] = hit(230, 80, 0.12, 7, body=0.9, crunch=0.8, smooth=0.3)
    s["Blow"] = hit(150, 55, 0.2, 8, body=1.0, crunch=0.5, smooth=0.7)
    # Wall break: bricks crash down over a rumble.
    rnd = random.Random(9)
    parts = [(1.0, hit(110, 30, 0.5, 10, crunch=1.0, smooth=0.4), 0)]
    for k in range(9):
        at = 0.04 + k * 0.055 + rnd.uniform(0, 0.03)
        f = rnd.uniform(300, 700)
        parts.append((0.35, hit(f, f * 0.6, 0.07, 20 + k, body=0.5, crunch=1.0, smooth=0.2), at))
    s["WallBreak"] = mix(*parts)
    # The boss's heavy strike: a deep boom.
    n = int(0.6 * RATE)
    s["HeavyStrike"] = mix((1.0, shaped(tone(95, 28, 0.6), env(n, 0.002, curve=4)), 0),
                           (0.6, shaped(noise(0.6, 11, 0.85), env(n, 0.002, curve=5)), 0),
                           (0.35, shaped(noise(0.08, 12, 0.1), env(int(0.08 * RATE), 0.001, curve=10)), 0))
    # Stun: dizzy birds circling.
    n = int(0.7 * RATE)
    s["Stun"] = mix((0.6, shaped(tone(1400, 1100, 0.7, vibrato=0.12, vib_rate=9), env(n, 0.01, curve=2.5)), 0),
                    (0.4, shaped(tone(1900, 1500, 0.6, vibrato=0.1, vib_rate=7), env(int(0.6 * RATE), 0.01, curve=3)), 0.08))
    # Coins: the classic two-note ring.
    s["Coins"] = mix((0.5, shaped(tone(987.8, 987.8, 0.07, "square"), env(int(0.07 * RATE), 0.002, curve=1)), 0),
                     (0.5, shaped(tone(1318.5, 1318.5, 0.26, "square"), env(int(0.26 * RATE), 0.002, curve=4)), 0.07))
    # Button: a short soft blip.
    s["Button"] = shaped(tone(1200, 900, 0.06, "triangle"), env(int(0.06 * RATE), 0.002, curve=6))
    # Shop wheel: ratchet ticks slowing down.
    parts, at = [], 0.0
    for k in range(7):
        parts.append((0.8, hit(2400 - k * 120, 1400, 0.03, 30 + k, body=0.6, crunch=0.7, smooth=0.1), at))
        at += 0.04 + k * 0.012
    s["Wheel"] = mix(*parts)
    return s


def music():
    """Four bars at 150 beats a minute (6.4 s), C - Am - F - G, that loop seamlessly."""
    beat = 60.0 / 150
    length = int(16 * beat * RATE)
    out = [0.0] * length

    def add(gain, samples, start):
        o = int(start * RATE)
        for i, v in enumerate(samples):
            out[(o + i) % length] += gain * v  # tails wrap round into the start

    chords = [(261.63, 329.63, 392.0), (220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (196.0, 246.94, 293.66)]
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        root = chord[0] / 2
        for b in range(4):  # bass on the beats, an octave jump on the off-beats
            for half, f in ((0, root), (0.5, root * 2)):
                d = beat * 0.45
                add(0.32, shaped(tone(f, f, d, "triangle"), env(int(d * RATE), 0.004, curve=3)), t0 + (b + half) * beat)
        arp = [chord[0], chord[1], chord[2], chord[1] * 2, chord[2], chord[1], chord[0] * 2, chord[2]]
        for k in range(8):  # eighth-note arpeggio an octave up, soft square
            f = arp[k] * 2
            d = beat * 0.42
            add(0.09, shaped(tone(f, f, d, "square"), env(int(d * RATE), 0.003, curve=5)), t0 + k * beat / 2)
        for b in range(4):  # kick on every beat, hat between
            add(0.55, shaped(tone(120, 45, 0.12), env(int(0.12 * RATE), 0.001, curve=6)), t0 + b * beat)
            add(0.12, shaped(noise(0.04, 100 + bar * 8 + b, 0.0), env(int(0.04 * RATE), 0.001, curve=10)),
                t0 + (b + 0.5) * beat)
        # A snare on beats two and four.
        for b in (1, 3):
            add(0.22, shaped(noise(0.12, 200 + bar * 4 + b, 0.3), env(int(0.12 * RATE), 0.001, curve=8)), t0 + b * beat)
    top = max(abs(v) for v in out)
    return [v * 0.8 / top for v in out]  # no fades: the loop joins itself


# IMA ADPCM: each sample is a 4-bit step up or down from the one before, the
# step growing and shrinking with the sound. Blocks of 1024 bytes (2041 samples)
# each start from a plain 16-bit sample, so a decoder needs no state across blocks.
BLOCK = 1024
PER_BLOCK = (BLOCK - 4) * 2 + 1
STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73,
         80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494,
         544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499,
         2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487,
         12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX_MOVES = [-1, -1, -1, -1, 2, 4, 6, 8]


def pcm16(samples):
    return [max(-32767, min(32767, int(round(v * 32767)))) for v in samples]


def adpcm_step(code, predicted, index):
    """The decoder's view of one 4-bit code: the next sample and step index."""
    step = STEPS[index]
    delta = step >> 3
    if code & 4:
        delta += step
    if code & 2:
        delta += step >> 1
    if code & 1:
        delta += step >> 2
    predicted = max(-32768, min(32767, predicted - delta if code & 8 else predicted + delta))
    return predicted, max(0, min(88, index + INDEX_MOVES[code & 7]))


def adpcm_encode(pcm):
    """The ADPCM blocks of 16-bit samples, and what a decoder gets back from them."""
    blocks, decoded, index = [], [], 0
    for start in range(0, len(pcm), PER_BLOCK):
        part = pcm[start:start + PER_BLOCK]
        predicted = part[0]
        block = bytearray(struct.pack("<hBB", predicted, index, 0))
        decoded.append(predicted)
        codes = []
        for target in part[1:]:
            # The code whose decoded sample lands nearest the wanted one.
            best = min(range(16), key=lambda c: abs(adpcm_step(c, predicted, index)[0] - target))
            predicted, index = adpcm_step(best, predicted, index)
            decoded.append(predicted)
            codes.append(best)
        for i in range(0, len(codes), 2):
            block.append(codes[i] | (codes[i + 1] << 4))
        blocks.append(bytes(block))
    return b"".join(blocks), decoded


def riff(fmt, data, fact=None):
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if fact is not None:
        chunks += b"fact" + struct.pack("<II", 4, fact)
    chunks += b"data" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def snr(pcm, decoded):
    """How far below the sound the ADPCM error stays, in dB."""
    signal = sum(v * v for v in pcm)
    noise = sum((a - b) ** 2 for a, b in zip(pcm, decoded))
    return 10 * math.log10(signal / max(1, noise))


# mu-law (G.711): a sign, a 3-bit exponent and a 4-bit mantissa a sample, all
# bits inverted. Its error is a faint hiss some 37 dB below the sound at every
# loudness and in every band, and a sound that is a slowly fading square wave
# comes out as runs of equal bytes, which the browser's download packs tightly.
def mulaw_value(code):
    u = ~code & 0xFF
    magnitude = (((u & 0x0F) << 3) + 132 << ((u >> 4) & 7)) - 132
    return -magnitude if u & 0x80 else magnitude


MULAW = sorted((mulaw_value(c), c) for c in range(256))


def mulaw_encode(pcm):
    """The mu-law bytes of 16-bit samples (each the nearest code), and what a decoder gets back."""
    values = [v for v, _ in MULAW]
    codes = bytearray()
    for target in pcm:
        i = bisect.bisect_left(values, target)
        near = [k for k in (i - 1, i) if 0 <= k < len(values)]
        codes.append(MULAW[min(near, key=lambda k: (abs(values[k] - target), k))][1])
    return bytes(codes), [mulaw_value(c) for c in codes]


# ADPCM cannot follow a loud square wave's edges (the step grows too slowly):
# its top octaves come out several dB duller. Such a sound is written as mu-law.
MIN_SNR = 15.0


def write(path, samples):
    """One mono WAV, IMA ADPCM when that keeps the sound, else mu-law; gives the
    format written and its error. The last ADPCM block is filled up with
    silence, and the "fact" chunk says where the sound ends (for the music,
    where its loop joins)."""
    pcm = pcm16(samples)
    padded = pcm + [0] * (-len(pcm) % PER_BLOCK)
    data, decoded = adpcm_encode(padded)
    quality = snr(pcm, decoded[:len(pcm)])
    if quality >= MIN_SNR:
        fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, RATE * BLOCK // PER_BLOCK, BLOCK, 4, 2, PER_BLOCK)
        out, kind = riff(fmt, data, fact=len(pcm)), "ADPCM"
    else:
        data, decoded = mulaw_encode(pcm)
        quality = snr(pcm, decoded)
        fmt = struct.pack("<HHIIHHH", 7, 1, RATE, RATE, 1, 8, 0)
        out, kind = riff(fmt, data, fact=len(pcm)), "mu-law"
    with open(path, "wb") as f:
        f.write(out)
    return kind, quality


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total, kept = 0, []
    every = [(name, normalise(samples)) for name, samples in sorted(sounds().items())]
    every.append(("Music", music()))
    for name, samples in every:
        path = os.path.join(args.out, name + ".wav")
        kind, quality = write(path, samples)
        if kind != "ADPCM":
            kept.append(f"{name} {quality:.1f} dB")
        total += os.path.getsize(path)
    print(f"wrote {len(every)} sounds to {os.path.normpath(args.out)} ({total // 1024} KiB); "
          f"mu-law where ADPCM's error came within {MIN_SNR:.0f} dB: {', '.join(kept) or 'none'}")


if __name__ == "__main__":
    main()
