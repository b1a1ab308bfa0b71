"""Reads the PNGs this generator writes (8-bit palette or RGBA, not interlaced)
into rows of grey values over white, with the standard library only."""

import struct
import zlib


def _chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def _unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        prev = line
    return rows


def grey_rows(data):
    """(width, height, rows): each row a list of grey levels 0-255, the
    picture laid over white."""
    header = dict(_chunks(data)).get(b"IHDR")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if depth != 8 or interlace or colour not in (3, 6):
        raise ValueError("only 8-bit palette or RGBA PNGs without interlace")
    idat = b"".join(body for kind, body in _chunks(data) if kind == b"IDAT")
    chunks = dict(_chunks(data))
    bpp = 1 if colour == 3 else 4
    rows = _unfilter(zlib.decompress(idat), width, height, bpp)

    def over_white(r, g, b, a):
        y = 0.299 * r + 0.587 * g + 0.114 * b
        return (y * a + 255 * (255 - a)) / 255

    if colour == 3:
        plte = chunks[b"PLTE"]
        trns = chunks.get(b"tRNS", b"")
        lut = []
        for i in range(len(plte) // 3):
            a = trns[i] if i < len(trns) else 255
            lut.append(over_white(plte[3 * i], plte[3 * i + 1], plte[3 * i + 2], a))
        return width, height, [[lut[v] for v in row] for row in rows]
    return width, height, [[over_white(*row[i:i + 4]) for i in range(0, len(row), 4)] for row in rows]
