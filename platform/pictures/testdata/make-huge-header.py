#!/usr/bin/env python3
# Writes huge-header.png: a valid PNG whose header claims 40000 x 40000 pixels
# but which carries a single tiny compressed row. Run: python3 make-huge-header.py
import struct, zlib

def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

ihdr = struct.pack('>IIBBBBB', 40000, 40000, 8, 0, 0, 0, 0)  # 8-bit greyscale
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(b'\0' * 64)) + chunk(b'IEND', b'')
open('huge-header.png', 'wb').write(png)
