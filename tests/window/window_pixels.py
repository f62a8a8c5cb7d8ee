#!/usr/bin/env python3
"""What a window on the X display ($DISPLAY) shows, for tests that wait until it shows something.

  window_pixels.py WINDOW X Y [X Y ...]   prints the colour of each point as RRGGBB, one a line
                                          ("outside" for a point off the window); exits 1 when
                                          the window cannot be read (gone, or not yet shown)

The window is read with Xlib's XGetImage through ctypes: nothing but libX11, which SDL brings.
"""
import ctypes
import sys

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


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    x11, display, _handler = open_x()
    window = int(sys.argv[1], 0)
    image = window_image(x11, display, window)
    if image is None:
        sys.exit(1)
    points = [int(v) for v in sys.argv[2:]]
    for x, y in zip(points[::2], points[1::2]):
        print(f'{image[2](x, y):06X}' if 0 <= x < image[0] and 0 <= y < image[1] else 'outside')


if __name__ == '__main__':
    main()
