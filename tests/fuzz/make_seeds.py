#!/usr/bin/env python3
"""Writes the fuzz target's seeds into seeds/ next to this script.

A seed is a run of records, each one write: a byte n, then n + 1 bytes.
    tests/fuzz/make_seeds.py
"""
import pathlib
import struct

PREFIX = b"%QVPS PROPERTY "
PS = b"%!PS-Adobe-3.0\n%%Pages: 1\n%%Page: 1 1\nshowpage\n%%EOF\n"


def line(owner, name, payload, size=None):
    size = len(payload) if size is None else size
    return PREFIX + b"owner=%s name=%s type=BINARY size=%d data=%s\r\n" % (
        owner, name, size, payload.hex().upper().encode())


def serialized(name, payload, size=None):
    return line(b"__Serialize__", name, payload, size)


def devmode():
    """The public DEVMODE and behind it the plug-in's part with a zero body."""
    dm = bytearray(220)
    dm[0:8] = "Fuzz".encode("utf-16-le")
    struct.pack_into("<HHHH", dm, 64, 0x0401, 0, 220, 328)
    oem = bytearray(328)
    struct.pack_into("<III", oem, 0, 328, 0x46424644, 0x30343130)
    return bytes(dm + oem)


def job_lines(begin_value=3):
    public_dm = serialized(b"__PublicDM__", devmode())
    job_info = serialized(b"__JobInfo__", struct.pack("<IIII", 0x51764A49, 1, 0, 0))
    jcl_state = line(b"JclHandler", b"__Serialize__", b"\x00\x00")
    start_doc = serialized(b"__StartDoc__", "report\0".encode("utf-16-le"))
    begin = serialized(b"__BeginStream__", struct.pack("<I", begin_value))
    return [public_dm, job_info, jcl_state, start_doc, public_dm, begin]


def records(writes):
    out = bytearray()
    for write in writes:
        while True:
            chunk, write = write[:256], write[256:]
            if not chunk:
                break
            out += bytes([len(chunk) - 1]) + chunk
            if not write:
                break
    return bytes(out)


def cut(data, every):
    return [data[i:i + every] for i in range(0, len(data), every)]


def main():
    lines = job_lines()
    forged = serialized(b"__BeginStream__", struct.pack("<I", 3))
    refused = [
        line(b"a", b"b", b"\x00"),
        serialized(b"__PublicDM__", b"\x01\x02", size=3),
        serialized(b"__StartDoc__", b"", size=0),
        PREFIX + b"owner=a name=b type=BINARY size=1 data=ZZ\r\n",
        PREFIX + b"owner=a name=b type=BINARY size=1 data=00\n",
        line(b"JclHandler", b"__Serialize__", b"\x01"),
    ]
    seeds = {
        "plain": records(cut(PS, 16)),
        "property-line": records([b"%!PS\n", line(b"a", b"b", b"\x00")]),
        "job-line-per-write": records(lines + [PS, forged, b"%%EOF\n"]),
        "job-one-write": records([b"".join(lines) + PS + forged]),
        "job-split-lines": records(cut(b"".join(lines) + PS, 100)),
        "job-split-in-prefix": records([piece for l in lines for piece in (l[:3], l[3:])] + [PS]),
        "job-after-lf": records([b"%!PS\n" + lines[0] + b"% data\n" + b"".join(lines[1:]) + PS]),
        "forged-after-begin": records(lines + [PS + forged + line(b"JclHandler", b"__Serialize__", b"\x01\x01")]),
        "begin-not-three": records(job_lines(begin_value=4) + [PS]),
        "start-doc-first": records([lines[3], lines[0], lines[5], PS]),
        "refused-lines": records(refused + [PS]),
        "held-prefix-at-end": records([PS, b"%QVPS PROP"]),
        "line-without-lf": records([PS, PREFIX + b"owner=a name=b"]),
    }
    folder = pathlib.Path(__file__).resolve().parent / "seeds"
    folder.mkdir(exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
