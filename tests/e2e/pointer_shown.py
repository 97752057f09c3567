#!/usr/bin/python3
"""Tells whether the X server shows a pointer: reads the cursor image through
the XFixes extension and prints "shown" when any of its pixels is not fully
transparent, "hidden" when all are (a blank cursor), and exits 1 when the
display cannot be read."""
import ctypes
import ctypes.util
import sys


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def main():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return 1
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        return 1
    cursor = image.contents
    # Each pixel is ARGB in the low 32 bits of an unsigned long.
    opaque = any((cursor.pixels[i] >> 24) & 0xFF for i in range(cursor.width * cursor.height))
    print("shown" if opaque else "hidden")
    return 0


if __name__ == "__main__":
    sys.exit(main())
