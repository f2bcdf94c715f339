#!/usr/bin/env python3
"""A small MS-NRBF (.NET Remoting Binary Format) reader and writer for checking data-asset files.

Written from the published format description, independently of the game's own code, so that the
tests can check that a file written by the game is read the same way by another implementation and
that the game reads what another writer produces.

    nrbf.py read FILE    prints the string that is the root object of the stream in FILE
    nrbf.py write FILE   writes standard input (UTF-8) to FILE as a stream whose root is that string

The reader follows the general record structure: it walks records until MessageEnd, keeps the
objects it can decode by id, and returns the root object named by the header. Record types that a
string stream does not need are reported as unsupported.
"""
import struct
import sys

SERIALIZED_STREAM_HEADER = 0
MEMBER_REFERENCE = 9
OBJECT_NULL = 10
MESSAGE_END = 11
BINARY_LIBRARY = 12
BINARY_OBJECT_STRING = 6


class FormatError(Exception):
    pass


class Stream:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def read(self, n):
        if self.pos + n > len(self.data):
            raise FormatError("unexpected end of stream at offset %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def int32(self):
        return struct.unpack("<i", self.read(4))[0]

    def byte(self):
        return self.read(1)[0]

    def length_prefixed_string(self):
        # 2.1.1.6 LengthPrefixedString: a variable-length (1 to 5 byte) length, then UTF-8 bytes.
        length = 0
        for i in range(5):
            b = self.byte()
            length |= (b & 0x7F) << (7 * i)
            if not b & 0x80:
                break
        else:
            raise FormatError("length prefix longer than 5 bytes")
        if length > 0x7FFFFFFF:
            raise FormatError("length prefix out of range")
        return self.read(length).decode("utf-8", errors="strict")


def read_stream(data):
    s = Stream(data)
    objects = {}
    root_id = None
    first = True
    while True:
        record_type = s.byte()
        if first and record_type != SERIALIZED_STREAM_HEADER:
            raise FormatError("stream does not start with a SerializedStreamHeader")
        first = False
        if record_type == SERIALIZED_STREAM_HEADER:
            root_id, _header_id, major, minor = struct.unpack("<iiii", s.read(16))
            if (major, minor) != (1, 0):
                raise FormatError("unsupported version %d.%d" % (major, minor))
        elif record_type == BINARY_LIBRARY:
            s.int32()
            s.length_prefixed_string()
        elif record_type == BINARY_OBJECT_STRING:
            object_id = s.int32()
            objects[object_id] = s.length_prefixed_string()
        elif record_type == OBJECT_NULL:
            pass
        elif record_type == MEMBER_REFERENCE:
            s.int32()
        elif record_type == MESSAGE_END:
            break
        else:
            raise FormatError("record type %d is not supported by this reader" % record_type)
    if s.pos != len(data):
        raise FormatError("%d bytes after MessageEnd" % (len(data) - s.pos))
    if root_id not in objects:
        raise FormatError("the root object %r is not a string" % root_id)
    return objects[root_id]


def write_stream(text):
    payload = text.encode("utf-8")
    out = bytearray()
    out.append(SERIALIZED_STREAM_HEADER)
    out += struct.pack("<iiii", 1, -1, 1, 0)
    out.append(BINARY_OBJECT_STRING)
    out += struct.pack("<i", 1)
    n = len(payload)
    while True:
        if n < 0x80:
            out.append(n)
            break
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out += payload
    out.append(MESSAGE_END)
    return bytes(out)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("read", "write"):
        sys.stderr.write(__doc__)
        return 2
    if argv[1] == "read":
        with open(argv[2], "rb") as f:
            data = f.read()
        try:
            text = read_stream(data)
        except (FormatError, UnicodeDecodeError) as e:
            sys.stderr.write("nrbf.py: %s\n" % e)
            return 1
        sys.stdout.buffer.write(text.encode("utf-8"))
        return 0
    text = sys.stdin.buffer.read().decode("utf-8")
    with open(argv[2], "wb") as f:
        f.write(write_stream(text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
