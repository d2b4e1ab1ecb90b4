#!/usr/bin/env python3
"""The station's keyboard shortcuts and its FGCom link, driven as a user drives them: real
X key events (xdotool, XTEST) reach the main window through GTK's own event path.

In a fresh working directory holding the sample data, the start dialog gets a voice client
of the test's own on 127.0.0.1 as the FGCom target. Then: the backquote key takes the
typing to the chat edit from the pilots list and never types itself, Shift with it empties
the edit; F2 and F1 switch the view presets, which show their own layer boxes; "Com" shows
the FGCom dialog, whose "Open connection to fgcom" starts the status line, ten a second;
numpad plus held down is push-to-talk and types nothing; Tab expands an abbreviation of the
sample file and leaves the typing in the chat edit; Enter sends it to the chat list.

usage: keys_e2e.py --radar PATH --sample DIR
Needs an X display with xdotool; starts an Xvfb of its own when the display is missing or
too small.
"""

import argparse
import contextlib
import os
import shutil
import socket
import sys
import time

# The source tree stays as checked out: no byte-code cache beside the helper.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import CHAT_EDIT, check  # noqa: E402

# Controls, client-area positions (left, top, width, height).
NAV_BOX = (538, 4, 48, 22)
COM_BUTTON = (780, 528, 48, 25)
RELOAD_BUTTON = (866, 460, 32, 25)   # "Rf": the abbreviation file again
CHAT_LIST = (0, 28 + 380, 828, 497 - 380)  # below the radar, at the divider's start place
FGCOM_TARGET = (152, 196, 136, 23)   # start dialog's Efgcomport
FGCOM_LOCAL = (208, 168, 80, 23)     # start dialog's Efgcomportout
FGCOM_SWITCH = (8, 170, 260, 22)     # FGCom dialog's CBfgcom
RESTING_POINT = (300, 545)           # over the main window's bottom edge, on nothing

# The LKPR tower of the sample apt.dat, where the station stands at 150 ft.
LINE = "COM1_FRQ=910.000,COM1_SRV=1,PTT=%d,LAT=050.11,LON=014.27,ALT=150.00\n"


def centre(box):
    left, top, width, height = box
    return left + width // 2, top + height // 2


class VoiceClient:
    """The FGCom voice client: a datagram socket on 127.0.0.1 that collects the lines."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.setblocking(False)
        self.port = self.sock.getsockname()[1]
        self.lines = []  # (arrival, text, sender port)

    def poll(self):
        while True:
            try:
                data, sender = self.sock.recvfrom(4096)
            except BlockingIOError:
                return
            self.lines.append((time.monotonic(), data.decode("latin-1"), sender[1]))

    def wait_for(self, what, text, timeout):
        """The arrival time of the first line equal to text from now on."""
        start = len(self.lines)

        def probe():
            self.poll()
            for at, line, _ in self.lines[start:]:
                if line == text:
                    return at
            return None
        return xsession.wait_until(what, probe, timeout)

    def close(self):
        self.sock.close()


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("0.0.0.0", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def run(args):
    with (contextlib.closing(VoiceClient()) as voice,
          xsession.Station(args.radar, args.sample) as station):
        local = free_port()
        shutil.copy(os.path.join(args.sample, "atcshortcuts.txt"), station.workdir)
        dialog = station.start_dialog()
        # A triple click selects a field's text; what is typed then replaces it.
        for box, text in ((FGCOM_TARGET, "127.0.0.1:%d" % voice.port),
                          (FGCOM_LOCAL, str(local))):
            station.click(dialog, *centre(box), repeat=3)
            station.type(text)
            shown = station.edit_text(dialog, *centre(box))
            check(shown == text, "the start dialog's field shows %r, not %r" % (shown, text))
        station.click(dialog, *xsession.START_OK)
        station.gone("Select airport")
        main = station.find_main()
        station.focus(main)

        check_backquote(station, main)
        check_view_keys(station, main)
        check_fgcom(station, main, voice, local)
        check_push_to_talk(station, main, voice)
        check_tab_and_enter(station, main)

        status = station.quit()
        check(status == 0, "the station ended with status %d" % status)


def rest_pointer(station, main):
    xsession.xdotool("mousemove", "--window", main, RESTING_POINT[0],
                     RESTING_POINT[1] + station.menu_height)


def check_backquote(station, main):
    # From the pilots list: the key moves the typing into the chat edit and types nothing.
    station.click(main, 832 + 60, 56 + 200)
    station.keys("grave")
    station.type("abc")
    text = station.edit_text(main, *CHAT_EDIT)
    check(text == "abc", "after the backquote key and abc the chat edit shows %r" % text)
    print("backquote: the chat edit took the typing: %r" % text)
    # With Shift: emptied first, the caret at the end.
    station.click(main, 832 + 60, 56 + 200)
    station.keys("shift+grave")
    station.type("xy")
    text = station.edit_text(main, *CHAT_EDIT)
    check(text == "xy", "after Shift and the backquote key and xy the chat edit shows %r" % text)
    station.keys("grave")  # the triple click selected it all; the key leaves nothing selected
    station.type("z")
    text = station.edit_text(main, *CHAT_EDIT)
    check(text == "xyz", "the backquote key left the caret elsewhere than the end: %r" % text)
    print("shift+backquote: emptied, then %r" % text)


def nav_box_pixels(station):
    left, top, width, height = NAV_BOX
    return station.main_pixels(left, top, width, height)


def check_view_keys(station, main):
    # The presets start with every layer box unticked. Tick NAV in preset 1; F2 shows preset
    # 2's unticked box, F1 preset 1's ticked one again.
    station.keys("grave")  # the focus away from the box, on the chat edit
    rest_pointer(station, main)
    time.sleep(0.3)
    unticked = nav_box_pixels(station)
    station.click(main, *centre(NAV_BOX))
    station.keys("grave")
    rest_pointer(station, main)
    xsession.wait_until("NAV to show its tick", lambda: nav_box_pixels(station) != unticked,
                        timeout=15)
    ticked = nav_box_pixels(station)
    station.keys("F2")
    xsession.wait_until("F2 to show preset 2's boxes",
                        lambda: nav_box_pixels(station) == unticked, timeout=15)
    station.keys("F1")
    xsession.wait_until("F1 to show preset 1's boxes",
                        lambda: nav_box_pixels(station) == ticked, timeout=15)
    print("F2, F1: the presets' layer boxes followed")


def check_fgcom(station, main, voice, local):
    station.click(main, *centre(COM_BUTTON))
    fgcom = station.window("FGcom settings")
    time.sleep(0.3)
    station.click(fgcom, *centre(FGCOM_SWITCH))
    first = voice.wait_for("the first FGCom status line", LINE % 0, timeout=5)
    # Ten a second from the local port, also while the dialog is open; a loaded machine
    # stretches the ticks but never brings one early.
    time.sleep(2.0)
    voice.poll()
    lines = [(at, text, port) for at, text, port in voice.lines if at >= first]
    span = lines[-1][0] - first
    check(all(text == LINE % 0 for _, text, _ in lines),
          "lines other than the status line: %r" % {t for _, t, _ in lines})
    check(all(port == local for _, _, port in lines), "lines not from the local port %d" % local)
    check(len(lines) >= 15 and (len(lines) - 1) * 0.1 <= span + 0.05,
          "%d status lines in %.2f s" % (len(lines), span))
    print("FGCom: %d status lines in %.2f s from port %d" % (len(lines), span, local))
    station.x.close_window(fgcom)
    station.gone("FGcom settings")
    station.focus(main)


def check_push_to_talk(station, main, voice):
    station.keys("shift+grave")
    station.type("go")
    xsession.xdotool("keydown", "KP_Add")
    try:
        voice.wait_for("a line with PTT=1 while numpad plus is down", LINE % 1, timeout=15)
    finally:
        xsession.xdotool("keyup", "KP_Add")
    voice.wait_for("a line with PTT=0 once numpad plus is up", LINE % 0, timeout=15)
    text = station.edit_text(main, *CHAT_EDIT)
    check(text == "go", "numpad plus typed into the chat edit: %r" % text)
    print("numpad plus: push-to-talk on and off, nothing typed")


def chat_lines(station):
    """How many lines the chat list shows, inside its frame at the sides and the bottom."""
    return xsession.text_bands(station, CHAT_LIST, (4, 0, 4, 4))


def check_tab_and_enter(station, main):
    station.click(main, *centre(RELOAD_BUTTON))  # the sample's abbreviations, read again
    station.keys("shift+grave")
    station.type("OK-ABC sq")
    station.keys("Tab")
    station.type("7700")
    text = station.edit_text(main, *CHAT_EDIT)
    check(text == "OK-ABC squawk ~7700", "after sq, Tab and 7700 the chat edit shows %r" % text)
    print("Tab: expanded, the typing went on in the chat edit: %r" % text)
    rest_pointer(station, main)
    check(chat_lines(station) == 0, "the chat list shows lines before Enter")
    station.keys("grave", "Return")
    xsession.wait_until("the sent text in the chat list", lambda: chat_lines(station) == 1,
                        timeout=15)
    print("Enter: the text went to the chat list")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--radar", required=True)
    parser.add_argument("--sample", required=True)
    args = parser.parse_args()
    return xsession.run_test(run, args, 1024, 640)


if __name__ == "__main__":
    sys.exit(main())
