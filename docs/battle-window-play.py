#!/usr/bin/env python3
"""Plays level 1 in the game's window as a player would, through the X server's mouse: the left button
pressed in the middle of the window and dragged walks the hero by the joystick, a click presses the
attack button. It waits for the window, then follows the same plan as the level-run test's input file,
in real time (the game's clock follows the real one). Needs only libX11 and libXtst, through ctypes.

    python3 docs/battle-window-play.py [seconds to wait for the window]

With SHOTS=folder set it also saves pictures of the screen at a few moments of the battle.
"""
import ctypes, ctypes.util, sys, time, math, os, subprocess
x11 = ctypes.CDLL("libX11.so.6"); xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
dpy = None
for _ in range(100):
    dpy = x11.XOpenDisplay(None)
    if dpy: break
    time.sleep(0.1)
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
def move(x, y): xtst.XTestFakeMotionEvent(dpy, -1, int(x), int(y), 0); x11.XFlush(dpy)
def button(down): xtst.XTestFakeButtonEvent(dpy, 1, 1 if down else 0, 0); x11.XFlush(dpy)
W, H = 540, 960
SCALE = W / 1080
FINGER = (W / 2, H - 1000 * SCALE)  # top-left origin
PULL = 120 * SCALE
SPEED = 6.0
pos = [0.0, -24.0]
def drag_for(ux, uz, seconds):
    move(*FINGER); button(True); time.sleep(0.05)
    steps = 5
    for i in range(1, steps + 1):
        move(FINGER[0] + ux * PULL * i / steps, FINGER[1] - uz * PULL * i / steps); time.sleep(0.01)
    time.sleep(seconds)
    button(False); time.sleep(0.05)
def walk(x, z, extra=0.0):
    dx, dz = x - pos[0], z - pos[1]; d = math.hypot(dx, dz)
    drag_for(dx / d, dz / d, d / SPEED + extra); pos[0], pos[1] = x, z
def wait(s): time.sleep(s)
def tap(x, y):  # x, y in the 1080x1920 bottom-left layout
    move(x * SCALE, H - y * SCALE); button(True); time.sleep(0.08); button(False); time.sleep(0.05)
time.sleep(float(sys.argv[1]) if len(sys.argv) > 1 else 3)  # the window comes up
shots = os.environ.get("SHOTS")
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
import zlib, struct
def shot(name):
    if not shots: return
    img = x11.XGetImage(dpy, x11.XDefaultRootWindow(dpy), 0, 0, W, H, 0xFFFFFFFF, 2).contents
    raw = bytearray()
    for y in range(H):
        raw.append(0)
        row = ctypes.string_at(ctypes.addressof(img.data.contents) + y * img.bytes_per_line, W * 4)
        for x in range(W):
            b, g, r = row[4 * x], row[4 * x + 1], row[4 * x + 2]
            raw += bytes((r, g, b))
    def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b"")
    open(os.path.join(shots, name), "wb").write(png)
walk(0, -19.3); walk(-5.5, -20); wait(4); walk(-3, -8); wait(22)
shot("formation.png")
walk(0, 1.5); wait(1.5); shot("button.png"); tap(540, 360); wait(1)
walk(0, 6)
for i in range(8): wait(5); shot("battle%d.png" % i)
walk(1, 42, 3.0); wait(6); shot("win.png"); wait(4)
print("driver done", flush=True)
