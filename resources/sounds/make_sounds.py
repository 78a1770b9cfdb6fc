#!/usr/bin/env python3
"""Writes the program's feedback sounds as 16-bit mono WAV files beside this script.

The sounds are made here from sine tones rather than recorded, so they can be remade or
changed by editing the table below and running `python3 make_sounds.py`. Each file is
named after the sound id the code plays (257.wav plays for PlaySoundResource(257)); the
alert sound is beep.wav.
"""
import math
import os
import struct
import wave

RATE = 22050

# id: list of (frequency in Hz, duration in seconds) notes, played one after another.
SOUNDS = {
    # A component or collection was created: two rising notes.
    "257": [(659.25, 0.07), (987.77, 0.11)],
    # A value was refused, or a bound snapped: one low, soft note.
    "259": [(220.0, 0.14)],
    # A sampling run or one collected measure completed: a short rising arpeggio.
    "260": [(523.25, 0.05), (659.25, 0.05), (783.99, 0.09)],
    # The alert sound.
    "beep": [(880.0, 0.10)],
}


def note(frequency, seconds):
    """Samples of a sine note with a short attack and an exponential decay, so that it
    starts and ends without a click."""
    count = int(RATE * seconds)
    attack = max(1, int(RATE * 0.004))
    samples = []
    for i in range(count):
        envelope = min(1.0, i / attack) * math.exp(-4.0 * i / count)
        # A quieter octave above gives the tone some body.
        value = math.sin(2 * math.pi * frequency * i / RATE) + 0.25 * math.sin(4 * math.pi * frequency * i / RATE)
        samples.append(0.45 * envelope * value / 1.25)
    return samples


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, notes in SOUNDS.items():
        samples = [s for frequency, seconds in notes for s in note(frequency, seconds)]
        with wave.open(os.path.join(here, name + ".wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


if __name__ == "__main__":
    main()
