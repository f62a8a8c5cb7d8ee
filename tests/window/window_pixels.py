#!/usr/bin/env python3
"""What a window on the X display ($DISPLAY) shows, for tests that wait until it shows something.

  window_pixels.py WINDOW X Y [X Y ...]   prints the colour of each point as RRGGBB, one a line
                                          ("outside" for a point off the window); exits 1 when
                                          the window cannot be read (gone, or not yet shown)
  window_pixels.py WINDOW --shows PNG [FIRST END]
                                          exits 0 when the window shows the PNG's picture
                                          (magnified by a whole factor to the window's width),
                                          1 when not yet; the picture's rows FIRST to END - 1,
                                          when given, are not compared

The window is read with Xlib's XGetImage through ctypes: nothing but libX11, which SDL brings.
"""
import ctypes
import struct
import sys
import zlib

ALL_PLANES = ctypes.c_ulong(-1).value
Z_PIXMAP = 2


class XWindowAttributes(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int),
                ('height', ctypes.c_int), ('rest', ctypes.c_byte * 256)]


def open_x():
    x11 = ctypes.CDLL('libX11.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                         ctypes.POINTER(XWindowAttributes)]
    # A window that is gone or not yet shown is an answer ("not yet"), not the end of Xlib's
    # default handler, which exits.
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x11.XSetErrorHandler(handler)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit('cannot open the display')
    return x11, display, handler


def window_image(x11, display, window):
    """The window's pixels as (width, height, get(x, y) -> 0xRRGGBB), or None when unreadable."""
    attributes = XWindowAttributes()
    if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
        return None
    width, height = attributes.width, attributes.height
    image = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    return width, height, lambda x, y: x11.XGetPixel(image, x, y) & 0xFFFFFF


def png_picture(path):
    """The picture of an 8-bit PNG of colour type 2 or 3 (what the program writes) as rows of
    0xRRGGBB."""
    data = open(path, 'rb').read()
    offset, width, height, kind, palette, compressed = 8, 0, 0, 0, b'', []
    while offset < len(data):
        length, = struct.unpack('>I', data[offset:offset + 4])
        chunk, body = data[offset + 4:offset + 8], data[offset + 8:offset + 8 + length]
        if chunk == b'IHDR':
            width, height, depth, kind = struct.unpack('>IIBB', body[:10])
            if depth != 8 or kind not in (2, 3):
                sys.exit(f'{path}: bit depth {depth}, colour type {kind}')
        elif chunk == b'PLTE':
            palette = body
        elif chunk == b'IDAT':
            compressed.append(body)
        offset += 12 + length
    bpp = 1 if kind == 3 else 3
    raw, stride = zlib.decompress(b''.join(compressed)), width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind_of_filter = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        if kind == 3:
            rows.append([int.from_bytes(palette[3 * v:3 * v + 3], 'big') for v in line])
        else:
            rows.append([int.from_bytes(line[i:i + 3], 'big') for i in range(0, stride, 3)])
        previous = line
    return width, height, rows


def shows(image, picture, skipped=range(0)):
    width, height, get = image
    picture_width, picture_height, rows = picture
    scale = width // picture_width
    if scale < 1 or picture_height * scale > height:
        return False
    # Each pixel of the picture at the centre of its magnified block.
    return all(get(x * scale + scale // 2, y * scale + scale // 2) == rows[y][x]
               for y in range(picture_height) if y not in skipped for x in range(picture_width))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    x11, display, _handler = open_x()
    window = int(sys.argv[1], 0)
    image = window_image(x11, display, window)
    if sys.argv[2] == '--shows':
        skipped = range(*map(int, sys.argv[4:6])) if len(sys.argv) == 6 else range(0)
        sys.exit(0 if image is not None and shows(image, png_picture(sys.argv[3]), skipped) else 1)
    if image is None:
        sys.exit(1)
    points = [int(v) for v in sys.argv[2:]]
    for x, y in zip(points[::2], points[1::2]):
        print(f'{image[2](x, y):06X}' if 0 <= x < image[0] and 0 <= y < image[1] else 'outside')


if __name__ == '__main__':
    main()
