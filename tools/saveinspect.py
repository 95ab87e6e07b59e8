#!/usr/bin/env python3
"""Prints a save file (data.qnd) as JSON.

Reads the binary record stream on its own terms, without the game's code: the records the
game writes (header, library, class with member types, member reference, array of primitives,
message end) and the primitive types they can carry. Members are listed in stored order, with
references to the stars array resolved. Exits with status 1 and a message naming the byte
offset when the file is not such a stream.

usage: saveinspect.py FILE        (FILE may be - for standard input)
"""

import json
import struct
import sys

HEADER, CLASS_WITH_MEMBERS_AND_TYPES, MEMBER_REFERENCE = 0, 5, 9
MESSAGE_END, BINARY_LIBRARY, ARRAY_SINGLE_PRIMITIVE = 11, 12, 15

BINARY_TYPE_PRIMITIVE, BINARY_TYPE_PRIMITIVE_ARRAY = 0, 7

# Primitive type byte -> (name, struct format); Decimal, DateTime and strings are not used here.
PRIMITIVES = {
    1: ("Boolean", "<?"),
    2: ("Byte", "<B"),
    6: ("Double", "<d"),
    7: ("Int16", "<h"),
    8: ("Int32", "<i"),
    9: ("Int64", "<q"),
    10: ("SByte", "<b"),
    11: ("Single", "<f"),
    14: ("UInt16", "<H"),
    15: ("UInt32", "<I"),
    16: ("UInt64", "<Q"),
}


class Malformed(Exception):
    pass


class Stream:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n, what):
        if n < 0 or self.pos + n > len(self.data):
            raise Malformed(f"{what}: needs {n} bytes at offset {self.pos}, file has {len(self.data)}")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def byte(self, what):
        return self.take(1, what)[0]

    def int32(self, what):
        return struct.unpack("<i", self.take(4, what))[0]

    def string(self, what):
        start = self.pos
        length, shift = 0, 0
        for i in range(5):
            b = self.byte(what + " length")
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
        else:
            raise Malformed(f"{what}: length prefix longer than five bytes at offset {start}")
        if length > 0x7FFFFFFF:
            raise Malformed(f"{what}: length {length} too large at offset {start}")
        raw = self.take(length, what)
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError:
            raise Malformed(f"{what}: not UTF-8 at offset {start}")

    def primitive(self, code, what):
        if code not in PRIMITIVES:
            raise Malformed(f"{what}: unsupported primitive type {code} at offset {self.pos}")
        name, fmt = PRIMITIVES[code]
        raw = self.take(struct.calcsize(fmt), what)
        if name == "Boolean" and raw[0] > 1:
            raise Malformed(f"{what}: boolean byte {raw[0]} at offset {self.pos - 1}")
        return struct.unpack(fmt, raw)[0]


class Reference:
    def __init__(self, ref_id):
        self.ref_id = ref_id


def parse(data):
    s = Stream(data)
    objects = {}
    libraries = {}
    root_id = None
    root_class = None

    while True:
        at = s.pos
        kind = s.byte("record type")
        if kind == HEADER:
            if root_id is not None:
                raise Malformed(f"second header at offset {at}")
            root_id = s.int32("root id")
            s.int32("header id")
            major, minor = s.int32("major version"), s.int32("minor version")
            if (major, minor) != (1, 0):
                raise Malformed(f"version {major}.{minor} at offset {at}")
        elif root_id is None:
            raise Malformed(f"record type {kind} before the header at offset {at}")
        elif kind == BINARY_LIBRARY:
            lib_id = s.int32("library id")
            libraries[lib_id] = s.string("library name")
        elif kind == CLASS_WITH_MEMBERS_AND_TYPES:
            obj_id = s.int32("object id")
            name = s.string("class name")
            count = s.int32("member count")
            # Each member needs at least a name byte, a type byte and a value byte.
            if count < 0 or count * 3 > len(data) - s.pos:
                raise Malformed(f"member count {count} at offset {s.pos - 4}")
            names = [s.string("member name") for _ in range(count)]
            types = [s.byte("member type") for _ in range(count)]
            infos = []
            for t in types:
                if t in (BINARY_TYPE_PRIMITIVE, BINARY_TYPE_PRIMITIVE_ARRAY):
                    infos.append(s.byte("member element type"))
                else:
                    raise Malformed(f"member type {t} not supported (offset {s.pos})")
            lib_id = s.int32("class library id")
            if lib_id not in libraries:
                raise Malformed(f"class names library {lib_id}, which no record defines")
            members = {}
            for member, t, info in zip(names, types, infos):
                if member in members:
                    raise Malformed(f"member {member} twice")
                if t == BINARY_TYPE_PRIMITIVE:
                    members[member] = s.primitive(info, member)
                else:
                    ref_at = s.pos
                    if s.byte(member) != MEMBER_REFERENCE:
                        raise Malformed(f"{member}: expected a member reference at offset {ref_at}")
                    members[member] = (Reference(s.int32(member + " reference")), info)
            if obj_id in objects:
                raise Malformed(f"object id {obj_id} twice")
            objects[obj_id] = {"class": name, "library": libraries[lib_id], "members": members}
            if obj_id == root_id:
                root_class = name
        elif kind == ARRAY_SINGLE_PRIMITIVE:
            obj_id = s.int32("array id")
            length = s.int32("array length")
            code = s.byte("array element type")
            if code not in PRIMITIVES:
                raise Malformed(f"array element type {code} at offset {s.pos - 1}")
            width = struct.calcsize(PRIMITIVES[code][1])
            if length < 0 or length * width > len(data) - s.pos:
                raise Malformed(f"array length {length} beyond the data at offset {at + 5}")
            if obj_id in objects:
                raise Malformed(f"object id {obj_id} twice")
            objects[obj_id] = {"array": [s.primitive(code, "array entry") for _ in range(length)], "type": code}
        elif kind == MESSAGE_END:
            break
        else:
            raise Malformed(f"record type {kind} not supported at offset {at}")

    if s.pos != len(data):
        raise Malformed(f"{len(data) - s.pos} bytes after the message end at offset {s.pos}")
    if root_id not in objects or root_class is None:
        raise Malformed(f"root object {root_id} is missing")

    root = objects[root_id]
    resolved = {}
    for member, value in root["members"].items():
        if isinstance(value, tuple):
            ref, element_type = value
            target = objects.get(ref.ref_id)
            if target is None or "array" not in target:
                raise Malformed(f"{member}: reference {ref.ref_id} names no array")
            if target["type"] != element_type:
                raise Malformed(f"{member}: array of type {target['type']}, member says {element_type}")
            value = target["array"]
        resolved[member] = value
    return {
        "library": root["library"],
        "class": root["class"],
        "members": resolved,
        "size": len(data),
    }


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    try:
        if argv[1] == "-":
            data = sys.stdin.buffer.read()
        else:
            with open(argv[1], "rb") as f:
                data = f.read()
    except OSError as e:
        print(f"saveinspect: {e}", file=sys.stderr)
        return 1
    try:
        record = parse(data)
    except Malformed as e:
        print(f"saveinspect: {argv[1]}: {e}", file=sys.stderr)
        return 1
    json.dump(record, sys.stdout, indent=2)
    sys.stdout.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
