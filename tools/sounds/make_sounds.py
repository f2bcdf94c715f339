#!/usr/bin/env python3
"""Makes every sound of the game with sox and writes them to content/audio as 16-bit mono WAV,
next to the clip files that name them (each clip's `file` and `length` are rewritten to match).

Run it when a sound's recipe changes (needs sox: `apt-get install sox`); the build never runs it.
    tools/sounds/make_sounds.py            # every sound
    tools/sounds/make_sounds.py GunShot    # just the sounds named
Each recipe is a list of layers mixed together; a layer is the arguments of one sox call that
starts from silence (`sox -n out.wav <layer>`). The mix is normalised to `peak` dBFS.
"""
import json
import re
import os
import subprocess
import sys
import tempfile
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
AUDIO = os.path.join(ROOT, "content", "audio")


def shot(length, crack_lp, thump_from, thump_to, tail=20, drive=8):
    """A gunshot: a noise crack that dies fast, a falling low thump, a short room tail."""
    return [
        f"synth {length} noise lowpass {crack_lp} fade l 0 {length} {length * 0.97} overdrive {drive} "
        f"reverb {tail} 50 60",
        f"synth {length} sine {thump_from}:{thump_to} fade l 0 {length} {length * 0.95} gain -3",
    ]


def click(length, freq, hp=1200, gain=0):
    """A mechanical click: a square blip through a high-pass, gone within `length`."""
    return [f"synth {length} square {freq} highpass {hp} fade l 0 {length} {length * 0.9} gain {gain}"]


def thud(length, lp, gain=0, pad=0):
    """A dull hit: brown noise through a low-pass that dies away."""
    return [f"synth {length} brownnoise lowpass {lp} fade l 0 {length} {length * 0.95} gain {gain} pad {pad}"]


def ring(length, freq, pad=0, gain=-6):
    """A metal ring: a plucked string at `freq` that dies away."""
    return [f"synth {length} pluck {freq} fade l 0 {length} {length * 0.95} gain {gain} pad {pad}"]


def whoosh(length, low, high, gain=0):
    """Air moving past: noise swept through a band-pass, swelling and fading."""
    mid = (low + high) / 2
    return [
        f"synth {length} pinknoise sinc {low}-{high} fade h {length * 0.45} {length} {length * 0.5} "
        f"bend 0,{int((high - mid) / 2)},{length * 0.8} gain {gain}"
    ]


def groan(length, start, end, speed):
    """A zombie's groan: a buzzing sawtooth voice that sags in pitch, shaken, through a throat."""
    return [
        f"synth {length} sawtooth {start}:{end} tremolo {speed} 60 overdrive 15 lowpass 900 "
        f"equalizer 500 1q 8 fade h 0.15 {length} 0.5"
    ]


def chord(length, notes, kind="pluck", gain=-8, step=0.0):
    """Notes played together, or one after another `step` seconds apart."""
    return [
        f"synth {length} {kind} {n} fade l 0 {length} {length * 0.9} gain {gain} pad {i * step}"
        for i, n in enumerate(notes)
    ]


def music(bars, root, loop_tail=0.0):
    """A slow minor loop: a drone on the root, a plucked arpeggio over it, a soft pulse."""
    beat = 0.5
    minor = [1, 1.189, 1.498, 1.782, 2, 1.782, 1.498, 1.189]  # root, minor third, fifth, minor seventh
    length = bars * len(minor) * beat
    layers = [f"synth {length} sine {root / 2} sine {root * 0.75} remix 1,2 tremolo 0.25 40 gain -12"]
    for bar in range(bars):
        shift = 1 if bar % 2 == 0 else 0.891  # every other bar a tone down
        for i, m in enumerate(minor):
            at = (bar * len(minor) + i) * beat
            layers.append(f"synth 1.2 pluck {root * m * shift:.2f} fade l 0 1.2 1.1 gain -10 pad {at}")
        layers.append(f"synth 0.25 brownnoise lowpass 120 fade l 0 0.25 0.22 gain -4 pad {bar * len(minor) * beat}")
    return layers, length


def radio(bars, root):
    layers, length = music(bars, root)
    return layers, length


# name -> (folder, layers, peak dBFS, trim to seconds or None, extra effects on the mix)
SOUNDS = {}


def sound(folder, name, layers, peak=-1.0, length=None, post=""):
    SOUNDS[name] = (folder, layers, peak, length, post)


# Guns: each its own weight, from the pistol's bark to the sniper's crack with a long tail.
sound("weapons", "PistolShot", shot(0.35, 4500, 180, 60))
sound("weapons", "SmgShot", shot(0.22, 5000, 220, 90, tail=10), peak=-2)
sound("weapons", "RifleShot", shot(0.45, 3800, 150, 50, drive=12))
sound("weapons", "GunShot", shot(0.4, 3600, 160, 55, drive=10), peak=-2)
sound("weapons", "ShotgunShot", shot(0.75, 2200, 110, 38, tail=35, drive=18))
sound("weapons", "SniperShot", shot(1.2, 7000, 140, 40, tail=80, drive=14))
sound("weapons", "MachineGunShot", shot(0.28, 3000, 130, 50, tail=15, drive=14))
sound("weapons", "LauncherShot",
      whoosh(0.9, 300, 2500, gain=-2) + [f"synth 0.9 sine 90:35 fade l 0 0.9 0.85"] + thud(0.3, 900))
sound("weapons", "Explosion",
      thud(2.0, 700, gain=4) + [f"synth 2.0 sine 70:28 fade l 0 2.0 1.9 gain -2",
                                 f"synth 2.0 noise lowpass 3000 fade l 0 0.4 0.38 gain -6"],
      post="overdrive 20 reverb 60")
sound("weapons", "DryClick", click(0.05, 2600, hp=1500))
sound("weapons", "MagOut", click(0.04, 1400, hp=800) + thud(0.12, 1500, gain=-6, pad=0.02)
      + [f"synth 0.12 noise highpass 2000 fade l 0 0.12 0.1 gain -16 pad 0.03"])
sound("weapons", "MagIn", [f"synth 0.06 noise bandpass 1800 400 fade l 0 0.06 0.05 gain -4"]
      + click(0.05, 900, hp=600, gain=2) + ring(0.15, 1900, pad=0.015, gain=-14))
sound("weapons", "Cock", [f"synth 0.12 noise highpass 1600 fade h 0.02 0.12 0.05 gain -10"]
      + click(0.04, 1100, hp=700) + [f"synth 0.05 square 1700 highpass 1200 fade l 0 0.05 0.045 pad 0.13"])
sound("weapons", "Whoosh", whoosh(0.3, 400, 3000, gain=-6), peak=-6)

# The player: footsteps per surface (concrete thuds, metal rings), a jump and a crouch.
for i, (lp, ptch) in enumerate([(500, 0), (620, 0), (420, 0)], start=1):
    sound("player", f"FootstepConcrete{i}",
          thud(0.14, lp) + [f"synth 0.05 noise highpass 2500 fade l 0 0.05 0.045 gain -20"], peak=-8)
for i, freq in enumerate([310, 355, 280], start=1):
    sound("player", f"FootstepMetal{i}", thud(0.1, 900) + ring(0.3, freq, gain=-8) + ring(0.3, freq * 2.7, gain=-14),
          peak=-7)
sound("player", "Jump", whoosh(0.2, 300, 1500) + thud(0.2, 400, gain=-8, pad=0.05), peak=-9)
sound("player", "Crouch", [f"synth 0.25 pinknoise bandpass 900 600 fade h 0.05 0.25 0.15"], peak=-12)
sound("player", "PlayerHurt",
      [f"synth 0.3 sawtooth 150:95 tremolo 20 40 overdrive 10 lowpass 1400 fade h 0.02 0.3 0.2"] + thud(0.15, 600),
      peak=-3)

# Zombies: groans while they hunt, a wet hit with a snarl.
sound("enemies", "ZombieGroan", groan(1.4, 95, 62, 6), peak=-4)
sound("enemies", "ZombieGroan2", groan(1.1, 120, 80, 9), peak=-4)
sound("enemies", "ZombieHit", thud(0.25, 500, gain=2) + [f"synth 0.35 sawtooth 180:110 tremolo 25 70 "
                                                         f"overdrive 20 lowpass 1200 fade h 0.02 0.35 0.25 pad 0.03"],
      peak=-2)

# Menus: clicks, chimes, the reward sounds, and the music.
sound("menu", "ButtonClick", [f"synth 0.06 sine 1500 fade l 0 0.06 0.055"] + click(0.02, 3000, gain=-10), peak=-6)
sound("menu", "WeaponClick", click(0.03, 1200, hp=500) + [f"synth 0.12 noise highpass 1800 fade l 0 0.12 0.1 "
                                                          f"gain -12 pad 0.03"], peak=-5)
sound("menu", "MessageBox", chord(0.5, [880, 1318.5], kind="sine", gain=-6, step=0.12), peak=-6)
sound("menu", "GoldRedeem", chord(0.7, [1318.5, 1568, 2093], gain=-4, step=0.08), peak=-4)
sound("menu", "Hammer", ring(0.5, 420, gain=-2) + ring(0.5, 1130, gain=-8) + thud(0.1, 2500), peak=-3)
sound("menu", "MenuGunFire", shot(0.4, 4000, 170, 55), peak=-3)
sound("menu", "WhooshHit", whoosh(0.5, 300, 2500) + thud(0.5, 300, gain=4, pad=0.35), peak=-3)
MENU_MUSIC, MENU_LENGTH = music(2, 110)
sound("menu", "MenuMusic", MENU_MUSIC, peak=-6, length=MENU_LENGTH)

# Interaction: doors, switches, pickups, the generator and the radio.
sound("interaction", "DoorOpen", [f"synth 0.6 sawtooth 190:260 tremolo 30 80 bandpass 700 300 "
                                  f"fade h 0.05 0.6 0.2 gain -4"], peak=-6)
sound("interaction", "DoorClose", thud(0.3, 700, gain=2) + click(0.03, 800, hp=300, gain=-6), peak=-4)
sound("interaction", "DoorPeek", [f"synth 0.2 sawtooth 240:280 tremolo 35 80 bandpass 800 300 "
                                  f"fade h 0.03 0.2 0.1"], peak=-8)
sound("interaction", "DoorSlam", thud(0.6, 1200, gain=6) + click(0.04, 600, hp=200), peak=-1,
      post="reverb 40")
sound("interaction", "BlockBreak", [f"synth 0.45 noise bandpass 1400 800 fade l 0 0.45 0.4"] + thud(0.3, 500), peak=-2)
sound("interaction", "SwitchClick", click(0.03, 1800, hp=900) + click(0.03, 1300, hp=900), peak=-6)
sound("interaction", "ItemPickup", chord(0.3, [988, 1480], kind="sine", gain=-6, step=0.07), peak=-6)
sound("interaction", "KeyPickup", ring(0.4, 2200, gain=-4) + ring(0.4, 2900, gain=-6, pad=0.06), peak=-5)
sound("interaction", "FuelPour", [f"synth 1.2 pinknoise bandpass 700 500 tremolo 9 60 fade h 0.1 1.2 0.3"], peak=-8)
sound("interaction", "GeneratorHum", [f"synth 2 square 50 lowpass 400 tremolo 25 30 gain -6"], peak=-10)
RADIO_MUSIC, RADIO_LENGTH = radio(1, 147)
sound("interaction", "RadioMusic", RADIO_MUSIC, peak=-8, length=RADIO_LENGTH, post="sinc 400-2800 overdrive 6")

# The level's loops: wind, the alarm, the gate, the helicopter.
sound("level", "Ambient", [f"synth 6 brownnoise lowpass 500 tremolo 0.3 60", f"synth 6 pinknoise sinc 800-1600 "
                                                                            f"tremolo 0.17 90 gain -18"], peak=-14)
sound("level", "Alarm", [f"synth 0.5 square 820 gain -6 lowpass 3000",
                         f"synth 0.5 square 620 gain -6 lowpass 3000 pad 0.5"], peak=-8)
sound("level", "GateRumble", thud(2.0, 160, gain=6) + [f"synth 2 sine 38 tremolo 7 40 gain -4"], peak=-4)
sound("level", "HeliRotor", [f"synth 1 brownnoise lowpass 400 tremolo 11 95", f"synth 1 noise highpass 3000 "
                                                                             f"tremolo 22 90 gain -24"], peak=-6)


def run(args):
    subprocess.run(["sox", "-V1"] + args, check=True)


SYNTH_TYPES = {"sine", "square", "triangle", "sawtooth", "trapezium", "exp", "noise", "whitenoise", "pinknoise",
               "brownnoise", "pluck"}


def with_headroom(args):
    """Puts a gain cut right after the synth's own arguments, so the filters after it do not clip; the
    mix is normalised at the end anyway."""
    i = 1
    while i < len(args) and (args[i] in SYNTH_TYPES or re.fullmatch(r"[0-9.:+-]+", args[i])):
        i += 1
    return args[:i] + ["gain", "-12"] + args[i:]


def make(name):
    folder, layers, peak, length, post = SOUNDS[name]
    out = os.path.join(AUDIO, folder, name + ".wav")
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, layer in enumerate(layers):
            part = os.path.join(tmp, f"{i}.wav")
            run(["-n", "-r", str(RATE), "-c", "1", "-b", "16", part] + with_headroom(layer.split()))
            parts.append(part)
        mixed = os.path.join(tmp, "mix.wav")
        run((["-m"] if len(parts) > 1 else []) + parts + ["-r", str(RATE), "-c", "1", "-b", "16", mixed]
            + post.split())
        trim = ["trim", "0", str(length)] if length else []
        run([mixed, "-r", str(RATE), "-c", "1", "-b", "16", out] + trim + ["norm", str(peak)])
    with wave.open(out) as w:
        seconds = w.getnframes() / w.getframerate()
    clip = os.path.join(AUDIO, folder, name + ".json")
    fields = {"length": round(seconds, 4), "frequency": RATE, "file": f"audio/{folder}/{name}.wav"}
    with open(clip, "w", encoding="utf-8") as f:
        json.dump({"type": "AudioClip", "fields": fields}, f, indent=2, ensure_ascii=False)
        f.write("\n")
    print(f"{folder}/{name}.wav {seconds:.2f} s")


def main():
    names = sys.argv[1:] or list(SOUNDS)
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit("no recipe for " + ", ".join(unknown))
    for name in names:
        make(name)


if __name__ == "__main__":
    main()
