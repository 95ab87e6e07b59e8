#!/usr/bin/python3
"""Reads a replay file on its own, from docs/replay-format.md, and prints what it holds.

    tools/replays/replayinspect.py FILE              what the recording holds, as JSON
    tools/replays/replayinspect.py FILE --frames     and one line of JSON per frame
    tools/replays/replayinspect.py A B --compare     the first frame where two recordings differ

Exit code 0, or 1 with a message for a file it cannot read (2 for wrong arguments). A second
reader of the format: where it and the game disagree, the page or the game is wrong.
"""

import argparse
import json
import struct
import sys

SCREENS = ["interstitial", "rewarded video", "settings"]
PHASES = ["before tick", "in tick", "after tick"]
KINDS = ["down", "move", "up"]


class Bad(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise Bad("cut short at byte %d" % self.at)
        part = self.data[self.at:self.at + n]
        self.at += n
        return part

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def f32(self):
        return struct.unpack("<f", self.take(4))[0]

    def f64(self):
        return struct.unpack("<d", self.take(8))[0]

    def varint(self):
        value, shift = 0, 0
        while True:
            b = self.u8()
            value |= (b & 0x7F) << shift
            if not b & 0x80:
                return value
            shift += 7
            if shift > 63:
                raise Bad("a number longer than 64 bits")

    def svarint(self):
        z = self.varint()
        return (z >> 1) ^ -(z & 1)

    def text(self):
        return self.take(self.varint()).decode("utf-8")

    def rest(self):
        return self.take(len(self.data) - self.at)

    def done(self):
        return self.at == len(self.data)


def read_frame(r, last_time):
    flags = r.u8()
    if flags & 0x60 and not flags & 0x10:
        raise Bad("frame flags 0x%02x" % flags)
    f = {}
    if flags & 1:
        f["background"] = r.u8() == 0
    if flags & 2:
        f["screen"] = [r.varint(), r.varint()]
    if flags & 128:
        f["insets"] = [r.f32() for _ in range(4)]
    if flags & 4:
        last_time = r.f32()
    f["time"] = last_time
    if flags & 8:
        closes = []
        for _ in range(r.varint()):
            b = r.u8()
            close = {"screen": SCREENS[b & 3], "phase": PHASES[(b >> 2) & 3]}
            if (b & 3) == 1:
                close["watchedToEnd"] = bool(b & 16)
            if (b & 3) == 2:
                close["personalisedAds"], close["analytics"] = bool(b & 32), bool(b & 64)
            closes.append(close)
        f["closes"] = closes
    f["stepped"] = bool(flags & 16)
    if flags & 32:
        f["pointers"] = [[KINDS[r.u8()], r.svarint(), r.f32(), r.f32()] for _ in range(r.varint())]
    if flags & 64:
        f["keys"] = r.varint()
    f["digest"] = "%08x" % r.u32()
    return f, last_time


def read_resume(p):
    r = {"scene": p.varint(), "random": [p.u32() for _ in range(4)], "sinceStart": p.f64(), "frameCount": p.varint(),
         "deltaTime": p.f32(), "sdkClock": p.f64(), "lastFrameTime": p.f32(), "screen": [p.varint(), p.varint()],
         "insets": [p.f32() for _ in range(4)]}
    flags = p.u8()
    session, now, last, ready, level = p.f64(), p.f64(), p.f64(), p.f64(), p.svarint()
    r["openingAnimation"] = bool(flags & 8)
    r["sdk"] = {"started": bool(flags & 1), "sessionStart": session, "now": now,
                "lastInterstitialAt": last if flags & 2 else None, "videoReadyAt": ready,
                "level": level if flags & 4 else None}
    for name in ("steps",):
        r[name] = p.varint()
    r["simulatedSeconds"] = p.f64()
    for name in ("levelsPlayed", "savesWritten", "routines"):
        r[name] = p.varint()
    r["openDigest"] = "%08x" % p.u32()
    return r


def read(path):
    data = open(path, "rb").read()
    if data[:8] != b"SCOOPREC":
        raise Bad("not a replay file")
    r = Reader(data[8:])
    out = {"version": r.u16(), "files": [], "frames": []}
    if out["version"] != 1:
        raise Bad("format version %d; this reader knows version 1" % out["version"])
    while not r.done():
        tag = r.take(4).decode("ascii", "replace")
        p = Reader(r.take(r.u32()))
        if tag == "HEAD":
            out["build"], out["contentHash"], out["seed"] = p.text(), "%016x" % p.u64(), p.u64()
            level = p.varint()
            out["level"] = level - 1 if level else None
            flags = p.u8()
            out["startScreen"], out["sdkClockAfterFrame"] = bool(flags & 1), bool(flags & 2)
            out["screen"] = [p.varint(), p.varint()]
            out["insets"] = [p.f32() for _ in range(4)]
            out["saveFaults"] = p.text()
        elif tag == "FILE":
            name = p.text()
            out["files"].append({"name": name, "bytes": len(p.rest())})
        elif tag == "RESM":
            out["resume"] = read_resume(p)
        elif tag == "FRMS":
            last = out["resume"]["lastFrameTime"] if "resume" in out else 1.0 / 60.0
            for _ in range(p.varint()):
                frame, last = read_frame(p, last)
                out["frames"].append(frame)
        elif tag == "DONE":
            out["summary"] = json.loads(p.text())
            has_save = p.u8()
            out["saveBytes"] = len(p.rest()) if has_save else None
        else:
            raise Bad("unknown part %r" % tag)
        if not p.done():
            raise Bad("bytes left over in part %s" % tag)
    return out


def overview(rec):
    frames = rec["frames"]
    stepped = [f for f in frames if f["stepped"]]
    head = {k: v for k, v in rec.items() if k != "frames"}
    head["frameCount"] = len(frames)
    head["steps"] = len(stepped)
    head["simulatedSeconds"] = round(sum(f["time"] for f in stepped), 3)
    head["pointerEvents"] = sum(len(f.get("pointers", [])) for f in frames)
    head["sdkCloses"] = [dict(c, frame=i) for i, f in enumerate(frames) for c in f.get("closes", [])]
    head["focusChanges"] = [{"frame": i, "background": f["background"]} for i, f in enumerate(frames)
                            if "background" in f]
    return head


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("files", nargs="+")
    p.add_argument("--frames", action="store_true", help="print every frame too")
    p.add_argument("--compare", action="store_true", help="the first frame where two recordings differ")
    args = p.parse_args(argv)
    if args.compare != (len(args.files) == 2):
        p.error("--compare takes two files; without it, one")
    try:
        recs = [read(f) for f in args.files]
    except (Bad, OSError, UnicodeDecodeError, ValueError) as e:
        print("replayinspect: %s" % e, file=sys.stderr)
        return 1
    if args.compare:
        a, b = recs[0]["frames"], recs[1]["frames"]
        for i, (fa, fb) in enumerate(zip(a, b)):
            if fa != fb:
                what = "state" if {k: v for k, v in fa.items() if k != "digest"} == \
                    {k: v for k, v in fb.items() if k != "digest"} else "input"
                print(json.dumps({"firstDifferentFrame": i, "differs": what, "seconds": round(
                    sum(f["time"] for f in a[:i + 1] if f["stepped"]), 3), "a": fa, "b": fb}))
                return 0
        print(json.dumps({"firstDifferentFrame": None, "frames": [len(a), len(b)]}))
        return 0
    print(json.dumps(overview(recs[0]), indent=2))
    if args.frames:
        for i, f in enumerate(recs[0]["frames"]):
            print(json.dumps(dict(f, frame=i)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
