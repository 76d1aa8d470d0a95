#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Write our own General MIDI tracks (Standard MIDI File, format 1).

Each song has a conductor track and four instrument tracks:
melody (channel 1), chord pad (channel 2), bass (channel 3) and drums (channel 10).
Usage: make_midi.py OUTPUT_DIR
"""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else "midi"
PPQ = 480
EIGHTH = PPQ // 2

NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C#5' -> 73, 'Bb4' -> 70 (C4 = 60)."""
    base = NOTE_BASE[name[0]]
    rest = name[1:]
    if rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return base + 12 * (int(rest) + 1)


def chord_notes(chord):
    """'Am' -> root pitch class and triad intervals."""
    root = NOTE_BASE[chord[0]]
    rest = chord[1:]
    if rest and rest[0] in "#b":
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    minor = rest == "m"
    return root % 12, (0, 3, 7) if minor else (0, 4, 7)


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events, end_tick):
    """events: list of (tick, order, bytes); order puts note-offs first.
    The track ends at end_tick, the end of the song's last bar."""
    events = sorted(events, key=lambda e: (e[0], e[1]))
    data = b""
    last = 0
    for tick, _order, raw in events:
        data += vlq(tick - last) + raw
        last = tick
    data += vlq(max(0, end_tick - last)) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def meta_name(text):
    raw = text.encode("ascii")
    return b"\xff\x03" + vlq(len(raw)) + raw


def note(events, ch, tick, length, pitch, vel):
    events.append((tick, 1, bytes([0x90 | ch, pitch, vel])))
    events.append((tick + length, 0, bytes([0x80 | ch, pitch, 0])))


def program(events, ch, prog):
    events.append((0, 0, bytes([0xC0 | ch, prog])))


def control(events, ch, num, val):
    events.append((0, 0, bytes([0xB0 | ch, num, val])))


def song(name, tempo, chords, melody, instruments, drum_style, repeat=1):
    bar = 8 * EIGHTH
    bars = len(chords)
    total_bars = bars * repeat

    conductor = [(0, 0, meta_name(name)),
                 (0, 0, b"\xff\x58\x04\x04\x02\x18\x08"),
                 (0, 0, b"\xff\x51\x03" + struct.pack(">I", 60000000 // tempo)[1:])]

    mel, pad, bass, drums = [], [], [], []
    program(mel, 0, instruments[0])
    program(pad, 1, instruments[1])
    program(bass, 2, instruments[2])
    for ev, ch, vol in ((mel, 0, 110), (pad, 1, 70), (bass, 2, 95), (drums, 9, 80)):
        control(ev, ch, 7, vol)
    control(mel, 0, 91, 60)   # reverb
    control(pad, 1, 91, 80)
    control(pad, 1, 10, 40)   # pan a little left
    mel.append((0, 0, meta_name("melody")))
    pad.append((0, 0, meta_name("chords")))
    bass.append((0, 0, meta_name("bass")))
    drums.append((0, 0, meta_name("drums")))

    # melody: bars written as "E5.3 D5.1 ..." (lengths in eighths)
    for r in range(repeat):
        tick = r * bars * bar
        for bar_text in melody:
            start = tick
            for token in bar_text.split():
                pitch, length = token.split(".")
                length = int(length) * EIGHTH
                if pitch != "r":
                    note(mel, 0, tick, length - 20, note_number(pitch), 96)
                tick += length
            if tick - start != bar:
                raise SystemExit("%s: bar %r has %d eighths" % (name, bar_text, (tick - start) // EIGHTH))

    for b in range(total_bars):
        chord = chords[b % bars]
        root, triad = chord_notes(chord)
        t0 = b * bar
        last = b == total_bars - 1
        # pad: the triad around middle C, held for the bar
        for iv in triad:
            p = 60 + ((root + iv) % 12)
            if p > 67:
                p -= 12
            note(pad, 1, t0, bar - 10, p, 58)
        # bass: root on beat 1, fifth on beat 3 (root alone on the last bar)
        low = 36 + root
        if last:
            note(bass, 2, t0, bar - 10, low, 90)
        else:
            note(bass, 2, t0, 2 * PPQ - 20, low, 90)
            note(bass, 2, t0 + 2 * PPQ, PPQ - 20, low + 7, 80)
            note(bass, 2, t0 + 3 * PPQ, PPQ - 20, low + 12, 75)
        # drums, channel 10
        if b == 0 or last:
            note(drums, 9, t0, PPQ, 49, 70)           # crash
        if last:
            note(drums, 9, t0, PPQ, 36, 90)
            continue
        if drum_style == "soft":
            for beat in range(4):
                note(drums, 9, t0 + beat * PPQ, 60, 42, 45 if beat % 2 else 60)  # closed hi-hat
            note(drums, 9, t0, 60, 36, 80)                                       # kick
            note(drums, 9, t0 + 2 * PPQ, 60, 37, 50)                             # side stick
        else:
            for e in range(8):
                note(drums, 9, t0 + e * EIGHTH, 60, 42, 65 if e % 2 == 0 else 45)
            note(drums, 9, t0, 60, 36, 95)
            note(drums, 9, t0 + 5 * EIGHTH, 60, 36, 70)
            note(drums, 9, t0 + PPQ, 60, 38, 70)       # snare
            note(drums, 9, t0 + 3 * PPQ, 60, 38, 70)
            if b % 4 == 3:
                note(drums, 9, t0 + 7 * EIGHTH, 60, 46, 60)   # open hi-hat

    header = b"MThd" + struct.pack(">IHHH", 6, 1, 5, PPQ)
    data = header + b"".join(track_chunk(t, total_bars * bar) for t in (conductor, mel, pad, bass, drums))
    return data


SONGS = [
    # file name, ascii track name, tempo, chords (one per bar), melody, (melody, pad, bass programs), drums
    ("ソウマのテーマ", "Souma", 84,
     "C G Am Em F C Dm G C G Am Em F G C C".split(),
     ["E5.3 D5.1 C5.2 E5.2", "D5.4 B4.4", "C5.3 B4.1 A4.2 C5.2", "B4.6 r.2",
      "A4.2 C5.2 F5.2 E5.2", "E5.3 D5.1 C5.4", "D5.2 F5.2 A5.2 G5.2", "G5.6 r.2",
      "G5.3 E5.1 C5.2 E5.2", "D5.3 B4.1 G4.4", "A4.2 C5.2 E5.2 A5.2", "G5.4 E5.4",
      "F5.3 E5.1 D5.2 C5.2", "D5.3 E5.1 D5.2 B4.2", "C5.8", "E5.2 D5.2 C5.4"],
     (73, 48, 32), "soft"),
    ("黄昏の門", "Twilight Gate", 96,
     "Dm Bb C A Dm Bb Gm A F C Dm Bb Gm A Dm Dm".split(),
     ["A4.2 D5.2 F5.2 E5.2", "D5.4 F5.2 D5.2", "E5.3 D5.1 C5.2 E5.2", "C#5.6 r.2",
      "A4.2 D5.2 F5.2 A5.2", "G5.3 F5.1 D5.4", "G5.2 Bb5.2 A5.2 G5.2", "E5.6 r.2",
      "F5.3 G5.1 A5.2 C6.2", "G5.4 E5.4", "F5.3 E5.1 D5.2 F5.2", "D5.6 r.2",
      "Bb4.2 D5.2 G5.2 F5.2", "E5.2 C#5.2 A4.4", "D5.8", "r.8"],
     (71, 46, 33), "beat"),
    ("星の庭", "Star Garden", 72,
     "F C Dm Am Bb F Gm C F Bb C F".split(),
     ["C6.2 A5.2 F5.2 A5.2", "G5.4 E5.4", "F5.2 A5.2 D6.2 C6.2", "C6.4 A5.4",
      "Bb5.2 D6.2 F6.2 D6.2", "C6.3 A5.1 F5.4", "G5.2 Bb5.2 D6.2 C6.2", "E5.4 G5.4",
      "A5.3 Bb5.1 C6.4", "D6.2 C6.2 Bb5.2 A5.2", "G5.2 A5.2 Bb5.2 E5.2", "F5.8"],
     (10, 89, 32), "soft"),
    ("月の帰り道", "Moon Road", 80,
     "Am F C G Am F E Am F G Am Am".split(),
     ["E5.3 C5.1 A4.4", "F5.2 E5.2 C5.4", "G5.3 E5.1 C5.2 E5.2", "D5.6 r.2",
      "E5.2 A5.2 G5.2 E5.2", "F5.3 E5.1 D5.2 C5.2", "B4.4 G#4.4", "A4.6 r.2",
      "C5.2 F5.2 A5.2 G5.2", "G5.3 F5.1 D5.4", "C5.2 B4.2 A4.2 E5.2", "A4.8"],
     (0, 49, 33), "beat"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for fname, title, tempo, chords, melody, inst, drums in SONGS:
        if len(chords) != len(melody):
            raise SystemExit(fname + ": chords and melody differ in length")
        data = song(title, tempo, chords, melody, inst, drums)
        with open(os.path.join(OUT, fname + ".mid"), "wb") as f:
            f.write(data)
        seconds = len(chords) * 4 * 60.0 / tempo
        print("%s.mid  %d bytes  %.1f s" % (fname, len(data), seconds))


if __name__ == "__main__":
    main()
