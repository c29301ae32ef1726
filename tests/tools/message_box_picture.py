#!/usr/bin/env python3
"""Checks a picture the Windows message box saved of itself (a 24-bit bottom-up BMP).

  message_box_picture.py PICTURE ltr|rtl

The box must have been drawn (a plausible size, text and buttons on its background), with the
default button, whose frame is the darkest thing in the button row, before the other buttons in
the reading direction: left of the row's centre for ltr, right of it for rtl.
"""
import collections
import struct
import sys


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ('ltr', 'rtl'):
        sys.exit('usage: message_box_picture.py PICTURE ltr|rtl')
    with open(sys.argv[1], 'rb') as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b'BM':
        sys.exit('not a BMP file')
    offset = struct.unpack('<I', data[10:14])[0]
    width, height = struct.unpack('<ii', data[18:26])
    bits = struct.unpack('<H', data[28:30])[0]
    if bits != 24 or width < 100 or not 40 <= height <= 2000:
        sys.exit(f'unexpected picture: {width}x{height}, {bits} bits')
    stride = (width * 3 + 3) & ~3
    if len(data) < offset + stride * height:
        sys.exit('the picture is cut short')

    def pixel(x, y):
        at = offset + y * stride + 3 * x
        return data[at:at + 3]

    background = collections.Counter(
        pixel(x, y) for y in range(height) for x in range(width)).most_common(1)[0][0]
    # Bottom-up rows: the lower half holds the buttons.
    row = [(x, pixel(x, y)) for y in range(height // 2) for x in range(width)]
    drawn = [x for x, p in row if p != background]
    dark = [x for x, p in row if max(p) < 0x30]
    if len(drawn) < 300 or len(dark) < 20:
        sys.exit(f'no buttons drawn ({len(drawn)} pixels, {len(dark)} dark)')
    centre = sum(drawn) / len(drawn)
    default = sum(dark) / len(dark)
    if (default < centre) != (sys.argv[2] == 'ltr'):
        sys.exit(f'the default button is not first in {sys.argv[2]} order '
                 f'(at {default:.0f}, the buttons around {centre:.0f})')
    print(f'picture {width}x{height}: drawn, default button first in {sys.argv[2]} order')


if __name__ == '__main__':
    main()
