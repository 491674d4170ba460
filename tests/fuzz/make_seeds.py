#!/usr/bin/env python3
"""Writes every fuzz target's seeds into seeds/<target>/ next to this script.

    tests/fuzz/make_seeds.py

The processor's seeds (umpd) are runs of records, each one write: a byte n,
then n + 1 bytes. The other targets take their input as it stands.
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


def umpd_seeds():
    """The short seeds, and the long ones that hold a line across the reassembly bound."""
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
    # Lines held across writes: one just within the 64 KiB reassembly bound,
    # one past it (passed on as data), each in writes of 256 bytes.
    within = line(b"a", b"b", b"\x00" * 32700)
    beyond = line(b"a", b"b", b"\x00" * 33000)
    return {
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
    }, {
        "line-within-bound": records([within] + lines + [PS]),
        "line-beyond-bound": records([beyond] + lines + [PS]),
    }


def oem_record(version, body_size):
    return struct.pack("<III", 12 + body_size, 0x46424644, version) + bytes(body_size)


def devmode_seeds():
    current = devmode()
    public = current[:220]
    with_core = bytearray(public)
    struct.pack_into("<H", with_core, 70, 128 + 328)
    core_part = bytes(128)
    versions = {"0010": (0x30313030, 788), "0020": (0x30323030, 504), "0030": (0x30333030, 764),
                "0040": (0x30343030, 188)}
    seeds = {
        "current": current,
        "behind-core-part": bytes(with_core) + core_part + current[220:],
        "cut-record": current[:220 + 100],
        "wrong-size": current[:220] + struct.pack("<III", 300, 0x46424644, 0x30343130) + current[232:],
    }
    for name, (version, body) in versions.items():
        seeds["older-" + name] = oem_record(version, body)
    # The current header with a document name and a start time.
    record = bytearray(oem_record(0x30343130, 316))
    record[40:40 + 10] = "Quote".encode("utf-16-le")
    struct.pack_into("<H", record, 90, 9 * 256 + 30)
    seeds["current-record"] = bytes(record)
    return seeds


def jobinfo_seeds():
    def blob(entries):
        data = b"".join(struct.pack("<III", index, kind, len(payload)) + payload for index, kind, payload in entries)
        return struct.pack("<IIII", 0x51764A49, 1, len(entries), len(data)) + data
    return {
        "empty": blob([]),
        "texts": blob([(2, 4, b"report\0"), (3, 4, b"user\0"), (5, 4, b"host\0")]),
        "numbers": blob([(1, 2, struct.pack("<I", 7)), (7, 1, struct.pack("<H", 4))]),
        "cut-entry": blob([(2, 4, b"report\0")])[:-3],
        "bad-index": blob([(99, 4, b"x\0"), (0, 4, b"y\0")]),
    }


def preconfig_seeds():
    section = b"[Fuzz_PS]\r\n"
    return {
        "job-type": section + b"JobType=secure_print\r\nJobType.display=show\r\n",
        "shorthands": section + b"SECURE_PRINT=on\nOption_HardDisk.default=yes\nQVStaple=1Staple\n",
        "default-section": b"[DEFAULT]\nQVColorMode.display=dimout\nQVColorMode=on\n",
        "odd-lines": section + b"=\n.=\nJobType.=x\n;comment\nQV" + b"A" * 300 + b"=1\n",
    }


def featurekeyword_seeds():
    records = b"QVHardDisk\0True\0\n%CtrlDAfter\0False\0\n\0"
    return {
        "records": b"\0" + bytes(4) + records,
        "own-size": b"\1" + struct.pack("<I", len(records)) + records,
        "size-too-large": b"\1" + struct.pack("<I", 4096) + records,
        "cut-record": b"\0" + bytes(4) + records[:14],
        "no-line-feed": b"\0" + bytes(4) + b"QVHardDisk\0True\0\0",
    }


def ppdlookup_seeds():
    head = b'*PPD-Adobe: "4.3"\n*PCFileName: "FUZZ.PPD"\n*ModelName: "Fuzz"\n'
    return {
        "product": head + b'*Product: "(Fuzz Printer)"\n',
        "product-unclosed": head + b'*Product: "(Fuzz Printer',
        "product-no-quote": head + b"*Product: (Fuzz)\n",
        "product-at-end": head + b"*Product",
    }


def regfile_seeds():
    head = b"Windows Registry Editor Version 5.00\n\n"
    body = (b"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Fuzz]\n"
            b'"Text"="value"\n"Number"=dword:00000007\n"Bytes"=hex:01,02,ff\n'
            b'"Lines"=hex(7):41,00,00,00,00,00\n@="default"\n\n'
            b"[HKEY_CURRENT_USER\\Software\\Fuzz\\Deeper]\n\n")
    end = b"; end of state\n"
    return {
        "small": head + body + end,
        "no-end-mark": head + body,
        "empty": head + end,
    }


def main():
    umpd, umpd_long = umpd_seeds()
    targets = {
        "umpd": umpd,
        "umpd-long": umpd_long,
        "devmode": devmode_seeds(),
        "jobinfo": jobinfo_seeds(),
        "preconfig": preconfig_seeds(),
        "featurekeyword": featurekeyword_seeds(),
        "ppdlookup": ppdlookup_seeds(),
        "regfile": regfile_seeds(),
    }
    root = pathlib.Path(__file__).resolve().parent / "seeds"
    for target, seeds in targets.items():
        folder = root / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
