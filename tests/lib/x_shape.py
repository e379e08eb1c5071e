#!/usr/bin/python3
"""Reads the bounding shape of an X window (the part of it that is drawn and takes input).

usage: x_shape.py WINDOW_ID [X,Y ...]
  Prints the number of rectangles of the window's bounding shape, then for each point (window
  coordinates) "in" or "out". A window without a shape is one rectangle of its own size.
"""
import ctypes
import ctypes.util
import sys


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


def main(argv):
    window = int(argv[1], 0)
    points = [tuple(int(v) for v in p.split(",")) for p in argv[2:]]
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    xext = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xext"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xext.XShapeGetRectangles.restype = ctypes.POINTER(XRectangle)
    xext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    display = x11.XOpenDisplay(None)
    if not display:
        print("no display")
        return 1
    count, ordering = ctypes.c_int(), ctypes.c_int()
    rects = xext.XShapeGetRectangles(display, window, 0, ctypes.byref(count),
                                     ctypes.byref(ordering))  # 0: ShapeBounding
    shape = [(rects[i].x, rects[i].y, rects[i].width, rects[i].height) for i in range(count.value)]
    if rects:
        x11.XFree(rects)
    x11.XCloseDisplay(display)
    print(len(shape))
    for px, py in points:
        inside = any(x <= px < x + w and y <= py < y + h for x, y, w, h in shape)
        print("in" if inside else "out")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
