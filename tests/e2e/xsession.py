"""Drives the built station on an X display as a user would: windows, clicks, keys, text.

Shared by the end-to-end test and the link benchmark. Clicks and keys go through xdotool
(XTEST, so the program sees real input); reading back what a control shows uses libX11
through ctypes: the text a triple click selects is read from the PRIMARY selection, which
the station's own main loop has to answer, and pixels are read from the screen.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class Failure(Exception):
    """A step of the session did not come about in time."""


_libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6", use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Run in each child before it starts: a session killed outright leaves no child."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def stop_on_signals():
    """SIGTERM and SIGINT end the session through its clean-up, like a failure."""
    def stop(number, _frame):
        raise Failure("stopped by signal %d" % number)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)


def wait_until(what, probe, timeout, step=0.05):
    """Calls probe() until it returns something true; raises Failure after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(step)


def check(condition, message):
    """A Failure with the message unless the condition holds."""
    if not condition:
        raise Failure(message)


def xdotool(*args, timeout=10):
    """Runs one xdotool command; returns the words it printed. A search that finds nothing
    prints nothing; any other command that fails is a Failure."""
    out = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True,
                         text=True, timeout=timeout)
    if out.returncode != 0 and args[0] != "search":
        raise Failure("xdotool %s: %s" % (" ".join(str(a) for a in args),
                                          out.stderr.strip() or out.returncode))
    return out.stdout.split()


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("selection", _XSelectionEvent),
                ("client", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_SELECTION_NOTIFY = 31
_CLIENT_MESSAGE = 33
_ZPIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


class Display:
    """A connection of our own to the X server, for what xdotool cannot read back."""

    def __init__(self):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        x = ctypes.CDLL(path)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + \
            [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(_XEvent)]
        x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._x = x
        self._dpy = x.XOpenDisplay(None)
        if not self._dpy:
            raise Failure("cannot open the display %r" % os.environ.get("DISPLAY"))
        self._root = x.XDefaultRootWindow(self._dpy)
        # An unmapped window of ours receives the converted selections.
        self._win = x.XCreateSimpleWindow(self._dpy, self._root, 0, 0, 1, 1, 0, 0, 0)
        self._primary = self._atom("PRIMARY")
        self._utf8 = self._atom("UTF8_STRING")
        # Requests take turns over a few properties, so that the late answer to a request
        # that timed out is not taken for the answer to the next one.
        self._properties = [self._atom("RADAR_SESSION_SELECTION_%d" % i) for i in range(16)]
        self._requests = 0

    def _atom(self, name):
        return self._x.XInternAtom(self._dpy, name.encode(), 0)

    def close(self):
        if self._dpy:
            self._x.XCloseDisplay(self._dpy)
            self._dpy = None

    def primary_text(self, timeout=2.0):
        """(text of the PRIMARY selection, seconds the answer took); (None, None) when
        nobody answers in time. The owner, the station's main loop, has to answer."""
        x = self._x
        prop = self._properties[self._requests % len(self._properties)]
        self._requests += 1
        start = time.monotonic()
        x.XConvertSelection(self._dpy, self._primary, self._utf8, prop, self._win, 0)
        x.XFlush(self._dpy)
        event = _XEvent()
        deadline = start + timeout
        while True:
            while x.XPending(self._dpy):
                x.XNextEvent(self._dpy, ctypes.byref(event))
                if event.type != _SELECTION_NOTIFY:
                    continue
                answered = event.selection.property
                if answered == prop:
                    return self._take_property(prop), time.monotonic() - start
                if answered == 0:  # refused: nobody owns PRIMARY, or not as text
                    return None, time.monotonic() - start
            if time.monotonic() >= deadline:
                return None, None
            time.sleep(0.001)

    def close_window(self, window):
        """What a window manager's close box does: WM_DELETE_WINDOW to the window."""
        event = _XEvent()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = int(window)
        event.client.message_type = self._atom("WM_PROTOCOLS")
        event.client.format = 32
        event.client.data[0] = self._atom("WM_DELETE_WINDOW")
        event.client.data[1] = 0  # CurrentTime
        if not self._x.XSendEvent(self._dpy, int(window), 0, 0, ctypes.byref(event)):
            raise Failure("cannot send WM_DELETE_WINDOW")
        self._x.XFlush(self._dpy)

    def _take_property(self, prop):
        kind = ctypes.c_ulong()
        fmt = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self._x.XGetWindowProperty(
            self._dpy, self._win, prop, 0, 4096, 1, 0, ctypes.byref(kind),
            ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        try:
            if fmt.value != 8:
                return None
            return ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        finally:
            self._x.XFree(data)

    def pixels(self, x, y, width, height):
        """The screen's pixels of a rectangle: one bytes object per row, 4 bytes a pixel
        (blue, green, red, unused) on the true-colour screens sessions use."""
        image = self._x.XGetImage(self._dpy, self._root, x, y, width, height, _ALL_PLANES,
                                  _ZPIXMAP)
        if not image:
            raise Failure("cannot read the screen at %d,%d" % (x, y))
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise Failure("the screen has %d bits a pixel" % im.bits_per_pixel)
            data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            return [data[r * im.bytes_per_line:r * im.bytes_per_line + 4 * width]
                    for r in range(height)]
        finally:
            self._x.XDestroyImage(image)



def screen_format():
    """Width, height and depth of the display's screen, or None when no display answers."""
    try:
        out = subprocess.run(["xdpyinfo"], capture_output=True, text=True, timeout=10)
    except (OSError, subprocess.SubprocessError):
        return None
    width = height = depth = None
    for line in out.stdout.splitlines():
        words = line.split()
        if line.strip().startswith("dimensions:") and width is None:
            width, height = (int(v) for v in words[1].split("x"))
        elif line.strip().startswith("depth of root window:") and depth is None:
            depth = int(words[4])
    if out.returncode != 0 or width is None or depth is None:
        return None
    return width, height, depth


class PrivateServer:
    """An Xvfb server of our own, for when the run has no display or one too small."""

    def __init__(self, width=1280, height=1024):
        read_end, write_end = os.pipe()
        self._proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % (width, height), "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            os.set_blocking(pipe.fileno(), False)
            while not number.endswith(b"\n"):
                if time.monotonic() >= deadline or self._proc.poll() is not None:
                    self.stop()
                    raise Failure("Xvfb did not start")
                try:
                    chunk = pipe.read(16)
                except BlockingIOError:
                    chunk = None
                if chunk:
                    number += chunk
                else:
                    time.sleep(0.02)
        self.display = ":" + number.decode().strip()

    def stop(self):
        stop_process(self._proc)


def use_display(min_width, min_height):
    """Makes sure DISPLAY names a true-colour screen of at least the given size.

    xvfb-run's default screen is 640x480 at 8 bits, too small for the main window. Returns
    a PrivateServer to stop at the end when one had to be started, else None."""
    found = screen_format() if os.environ.get("DISPLAY") else None
    if found and found[0] >= min_width and found[1] >= min_height and found[2] == 24:
        return None
    if found:
        print("the display's screen is %dx%d at %d bits: starting an Xvfb of our own" % found)
    server = PrivateServer()
    os.environ["DISPLAY"] = server.display
    return server


def run_test(run, args, min_width, min_height):
    """The end-to-end tests' outer frame: a display of at least the given size, run(args),
    "passed" or the failure printed. Returns the exit status."""
    stop_on_signals()
    server = use_display(min_width, min_height)
    try:
        run(args)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        if server is not None:
            server.stop()
    print("passed")
    return 0


def stop_process(proc, grace=5.0):
    """Ends a child: SIGTERM, then SIGKILL when it has not gone after `grace` seconds."""
    if proc is None or proc.poll() is not None:
        return
    try:
        proc.send_signal(signal.SIGTERM)
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(timeout=grace)
    except ProcessLookupError:
        pass


class Relaygen:
    """The traffic generator as a child process; reads its output lines as they come.

    As a context manager it is stopped at the end, and a failure shows its output: the lines
    that output(lines) picks, all of them by default."""

    def __init__(self, path, *args, output=None):
        self._output = output or (lambda lines: lines)
        self.proc = subprocess.Popen([path, "--port", "0"] + [str(a) for a in args],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     preexec_fn=_die_with_parent)
        self._fd = self.proc.stdout.fileno()
        os.set_blocking(self._fd, False)
        self.lines = []
        self._partial = ""
        line = wait_until("relaygen's listening= line",
                          lambda: self._find("listening="), timeout=10)
        self.port = int(line.rsplit(":", 1)[1])

    def _read(self):
        while True:
            try:
                chunk = os.read(self._fd, 65536)
            except BlockingIOError:
                return
            if not chunk:
                return
            self._partial += chunk.decode("utf-8", "replace")
            *done, self._partial = self._partial.split("\n")
            self.lines.extend(done)

    def _find(self, prefix):
        self._read()
        for line in self.lines:
            if line.startswith(prefix):
                return line
        return None

    def wait_line(self, prefix, timeout):
        return wait_until("relaygen's %s line" % prefix, lambda: self._find(prefix), timeout)

    def finish(self, timeout=10):
        """Stops it (SIGTERM ends its sending and prints the stats) and returns its stats."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(timeout=timeout)
        self._read()
        if self._partial:
            self.lines.append(self._partial)
            self._partial = ""
        stats = {}
        for line in self.lines:
            key, sep, value = line.partition("=")
            if sep and " " not in key:
                stats[key] = value
        return stats

    def station_lines(self):
        return [line for line in self.lines if line.startswith("station callsign=")]

    def stop(self):
        stop_process(self.proc)
        self.proc.stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, kind, _value, _trace):
        try:
            if kind is not None and issubclass(kind, Exception):
                print("--- relaygen output ---\n" + "\n".join(self._output(self.lines)))
        finally:
            self.stop()
        return False


# The station's windows, at the positions its forms give their controls.
MAIN_CLIENT_HEIGHT = 557
MAIN_WIDTH = 960

# Menus of the main window's bar, in order; "Quit" is the first item of "System".
MENUS = ["System", "Radar", "Aircrafts", "Messages", "FGcom", "Metar"]
QUIT = ("System", 1)


class Station:
    """The built `radar` program in a fresh working directory holding the sample data.

    As a context manager it is stopped at the end, and a failure shows its output, after a
    screenshot to failure_shot when one is named."""

    def __init__(self, radar, sample_dir, env=None, log_path=None, failure_shot=None):
        self.failure_shot = failure_shot
        self.workdir = tempfile.mkdtemp(prefix="radar-session-")
        for name in ("apt.dat", "nav.dat", "fix.dat"):
            shutil.copy(os.path.join(sample_dir, name), self.workdir)
        self.log_path = log_path or os.path.join(self.workdir, "radar.log")
        self._log = open(self.log_path, "w")
        self.proc = subprocess.Popen([os.path.abspath(radar)], cwd=self.workdir, env=env,
                                     stdout=self._log, stderr=subprocess.STDOUT,
                                     preexec_fn=_die_with_parent)
        self.x = None
        try:
            self.x = Display()
        except Failure:
            self.stop()
            raise
        self.main = None
        self.menu_height = 0

    # --- windows -----------------------------------------------------------------------
    def window(self, name, timeout=20, visible=True):
        """The id of the station's window of exactly this title."""
        def probe():
            if self.proc.poll() is not None:
                raise Failure("the station ended (status %s) while waiting for \"%s\""
                              % (self.proc.returncode, name))
            args = ["search", "--all"] + (["--onlyvisible"] if visible else []) + \
                ["--pid", self.proc.pid, "--name", "^%s$" % name]
            ids = xdotool(*args)
            return ids[0] if ids else None
        return wait_until('the window "%s"' % name, probe, timeout)

    def start_dialog(self):
        """The start dialog once it is up, holding the keyboard's focus."""
        dialog = self.window("Select airport")
        # Without a window manager the keyboard follows the pointer unless a window holds the
        # focus: keep the pointer over the dialog, on a label, and give the dialog the focus
        # once the program has settled after showing it.
        time.sleep(0.5)
        xdotool("mousemove", "--window", dialog, 40, 330)
        self.focus(dialog)
        return dialog

    def gone(self, window_name, timeout=10):
        def probe():
            return not xdotool("search", "--all", "--onlyvisible", "--pid", self.proc.pid,
                               "--name", "^%s$" % window_name)
        wait_until('the window "%s" to close' % window_name, probe, timeout)

    def find_main(self, timeout=20):
        self.main = self.window("Radar", timeout)
        out = xdotool("getwindowgeometry", self.main)
        # "Window N Position: X,Y (screen: 0) Geometry: WxH"
        width, height = (int(v) for v in out[-1].split("x"))
        self.main_pos = tuple(int(v) for v in out[3].split(","))
        self.menu_height = height - MAIN_CLIENT_HEIGHT
        if width != MAIN_WIDTH or not 10 <= self.menu_height <= 60:
            raise Failure("the main window is %dx%d, not %d wide with a menu bar"
                          % (width, height, MAIN_WIDTH))
        return self.main

    # --- input -------------------------------------------------------------------------
    def click(self, window, x, y, button=1, repeat=1, in_menu_bar=False):
        """A click at x, y of a window's client area (of the main window: below its menu
        bar, unless the click is meant for the menu bar)."""
        if window == self.main and not in_menu_bar:
            y += self.menu_height
        xdotool("mousemove", "--window", window, x, y)
        xdotool("click", "--repeat", repeat, "--delay", 60, button)

    def open_menu(self, x=25):
        """Clicks the main window's menu bar at x and waits until the menu's pop-up is on the
        screen, so that the keys typed next reach the menu; a click that came too early for
        the station is repeated."""
        def on_screen():
            return len(xdotool("search", "--onlyvisible", "--name", ""))
        before = on_screen()
        for _ in range(5):
            self.click(self.main, x, self.menu_height // 2, in_menu_bar=True)
            try:
                return wait_until("the menu to open", lambda: on_screen() > before, timeout=2)
            except Failure:
                pass
        raise Failure("the menu at %d of the menu bar did not open" % x)

    def menu_item(self, item):
        """Chooses an item, (menu, number counted from 1), of the main window's menu bar with
        the keyboard: the first menu opened with a click, the menu reached with Right, the
        item with Down, then Return."""
        menu, number = item
        self.focus(self.main)
        self.open_menu()
        if MENUS.index(menu):
            self.keys(*(["Right"] * MENUS.index(menu)))
        time.sleep(0.2)
        self.keys(*(["Down"] * number))
        self.keys("Return")

    def focus(self, window):
        xdotool("windowfocus", "--sync", window)

    def keys(self, *names):
        xdotool("key", "--clearmodifiers", "--delay", 30, *names)

    def type(self, text):
        xdotool("type", "--delay", 20, text)

    # --- reading back -------------------------------------------------------------------
    def main_pixels(self, x, y, width, height):
        """Pixel rows of a rectangle of the main window's client area."""
        left, top = self.main_pos
        return self.x.pixels(left + x, top + self.menu_height + y, width, height)

    def edit_text(self, window, x, y):
        """What an edit at x, y shows: a triple click selects it all, PRIMARY gives it."""
        # Apart from any click before it, or the toolkit counts that one in.
        time.sleep(0.4)
        self.click(window, x, y, repeat=3)
        # The station answers once it is back in its main loop (a start-up reading the
        # navigation data keeps it away for a while).
        text, _ = self.x.primary_text(timeout=10)
        return text

    def selected_text(self, window, x, y, bound=20):
        """What a memo at x, y of a window holds: a click there, Ctrl+A, and PRIMARY gives
        it; None when no selection is answered within `bound` seconds."""
        # Until the station has handled Ctrl+A nobody may own PRIMARY and the request is
        # refused at once, which a loaded machine makes likely: select again until the memo
        # answers.
        deadline = time.monotonic() + bound
        while True:
            self.click(window, x, y)
            self.focus(window)
            self.keys("ctrl+a")
            text, _ = self.x.primary_text(timeout=5)
            if text is not None or time.monotonic() >= deadline:
                return text
            time.sleep(0.2)

    def open_archive(self, main):
        """The chat archive, opened with its button and put below the main window."""
        self.click(main, *ARCHIVE_BUTTON)
        archive = self.window("Chat Archive")
        xdotool("windowmove", archive, *ARCHIVE_AT)
        time.sleep(0.5)
        return archive

    def archive_lines(self, archive):
        """Every line of the archive, read from the selection that Ctrl+A makes in its memo."""
        text = self.selected_text(archive, *ARCHIVE_MEMO)
        check(text is not None, "the archive gave no text")
        return text.split("\n")

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], check=True, timeout=30,
                       capture_output=True)

    # --- the end -------------------------------------------------------------------------
    def quit(self, timeout=30):
        """System -> Quit; returns the station's exit status."""
        self.menu_item(QUIT)
        return self.wait_exit(timeout)

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the station did not end within %.0f s" % timeout)

    def cpu_seconds(self):
        """utime + stime of the station so far, from /proc."""
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def rss_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return None

    def log(self):
        self._log.flush()
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def stop(self):
        stop_process(self.proc)
        if self.x is not None:
            self.x.close()
        self._log.close()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, kind, _value, _trace):
        try:
            if kind is not None and issubclass(kind, Exception):
                if self.failure_shot is not None:
                    try:
                        self.screenshot(self.failure_shot)
                    except Exception:  # noqa: BLE001 - the picture only helps, the failure stands
                        pass
                print("--- station output ---\n" + self.log())
        finally:
            self.stop()
        return False


def start_on_line(station, relay_port, log=print, before_online=None):
    """The start dialog with the relay 127.0.0.1:relay_port, OK, and "On-line" ticked.

    before_online(main window) runs between the start-up and the tick."""
    dialog = station.start_dialog()
    # The focus starts in the ICAO field; the tab order then runs callsign, OK, server, port.
    station.keys("Tab", "Tab", "Tab")
    station.keys("ctrl+a")
    station.type("127.0.0.1")
    station.keys("Tab", "ctrl+a")
    station.type(str(relay_port))
    # Read the fields back: Eserver at 80, 97 (208 wide), Eport at 80, 124 (64 wide).
    server = station.edit_text(dialog, 80 + 104, 97 + 11)
    port = station.edit_text(dialog, 80 + 32, 124 + 11)
    icao = station.edit_text(dialog, 208 + 40, 8 + 11)
    log("start dialog: ICAO %r, server %r, port %r" % (icao, server, port))
    if (icao, server, port) != ("LKPR", "127.0.0.1", str(relay_port)):
        raise Failure("the start dialog holds %r" % ((icao, server, port),))
    station.click(dialog, *START_OK)
    station.gone("Select airport")
    main = station.find_main()
    if before_online is not None:
        before_online(main)
    station.click(main, *ONLINE_BOX)
    return main


# The start dialog's OK button (213, 360, 75 x 25), client-area position.
START_OK = (213 + 37, 360 + 12)

# Controls of the main window that sessions use, client-area positions.
ONLINE_BOX = (758 + 30, 3 + 11)         # CBonline, 758, 3, 70 x 22
PILOT_COUNTER = (884 + 36, 29 + 11)     # EpocetPilotu, 884, 29, 72 x 23
PILOTS_LIST = (832, 56, 124, 232)       # CLBpilots
FIRST_PILOT_LINE = (832 + 70, 56 + 10)  # the text of its first line
DETAILS = (864, 292, 92, 64)            # LletadloLon .. LletadloAlt, 864, 292 onwards
CHAT_EDIT = (60 + 290, 529 + 11)        # Echatmsg, 60, 529, 580 x 23
ARCHIVE_BUTTON = (832 + 33, 432 + 12)   # Barchiv
# The archive window: where sessions put it, below the main one, and a point of its memo.
ARCHIVE_AT = (0, 640)
ARCHIVE_MEMO = (200, 120)

# The LKPR tower of the sample apt.dat: the station's reference point, where it stands at
# 150 ft.
TOWER_LON, TOWER_LAT = 14.265704, 50.106422

# Screen pixels are blue, green, red: the aircraft symbols' colours $0093FF (orange) and,
# for the selected pilot, $0000FF (red).
ORANGE = bytes([0x00, 0x93, 0xFF])
RED = bytes([0x00, 0x00, 0xFF])

# What the toolkit logs when the program misuses it.
TOOLKIT_WARNING = re.compile(r"(Gtk|Gdk|GLib|GLib-GObject|Pango)-(WARNING|CRITICAL)|CRITICAL \*\*")


def wait_pilot_count(station, main, n, timeout, step=0.5, fail=True):
    """Waits until the pilot counter reads n; returns what it read last. With fail=False the
    time running out is no Failure: the caller judges what the counter showed."""
    seen = [None]

    def probe():
        seen[0] = station.edit_text(main, *PILOT_COUNTER)
        return seen[0] == str(n)
    try:
        wait_until("the pilot counter to read %s" % n, probe, timeout, step=step)
    except Failure:
        if fail:
            raise
    return seen[0]


def text_bands(station, box, inset):
    """How many lines a list of the main window shows: bands of rows holding something other
    than its white background (text, check boxes, the selection). The box is the list's
    (left, top, width, height); inset, the pixels left out inside it for its frame, is one
    number for every side or (left, top, right, bottom)."""
    left, top, width, height = box
    in_left, in_top, in_right, in_bottom = (inset,) * 4 if isinstance(inset, int) else inset
    rows = station.main_pixels(left + in_left, top + in_top, width - in_left - in_right,
                               height - in_top - in_bottom)
    white = bytes([255, 255, 255])
    bands = 0
    inside = False
    for row in rows:
        marked = any(row[i:i + 3] != white for i in range(0, len(row), 4))
        if marked and not inside:
            bands += 1
        inside = marked
    return bands


def pilot_lines(station):
    """How many lines the pilots list shows, inside its frame."""
    return text_bands(station, PILOTS_LIST, 4)
