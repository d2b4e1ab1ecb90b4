#!/usr/bin/env python3
"""The station's chat as a controller meets it, on-line against relaygen.

Three pilots fly; two say a phrase now and then, the third sends a new hostile text (line
ends, control characters, bytes that are not UTF-8, 127 bytes) in every datagram. Their
lines must reach the chat list and the archive, one readable line per message, and the
station must stay responsive with no toolkit warning. A right click on a chat line addresses
its sender in the chat edit. A text typed into the chat edit and sent with ">>>" must leave
at once, off the send timer's beat, ride in the datagrams for 4 s and then give way to an
empty text. Screenshots of the chat lines with their marks, the archive and the chat edit in
its three colours are left beside the test's build files.

usage: chat_e2e.py --radar PATH --relaygen PATH --sample DIR --shots DIR
Needs an X display with xdotool and ImageMagick; starts an Xvfb of its own when the
display is missing or too small.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import CHAT_EDIT, check  # noqa: E402

INTERVAL_MS = 500  # the start dialog's default "Repeat (ms)"
HOLD_S = 4.0

# Client-area places on the main window (its form's layout).
CHAT_LIST = (0, 28 + 370 + 8, 828, 110)  # CLBchat, below the splitter's divider
CHAT_LINE_X = 120                         # over a line's text, right of its box
CHAT_EDIT_PIXEL = (60 + 6, 529 + 5)       # inside the chat edit's frame, left of any text
SEND_BUTTON = (644 + 20, 528 + 12)        # Bchatsend ">>>"

# The edit's background in the three states, as (blue, green, red) bytes of the screen.
COLOURS = {"normal": (0xFF, 0xFF, 0xFF), "hold": (0xC2, 0xC2, 0xFF),
           "too long": (0x80, 0xD2, 0xFF)}

LINE = re.compile(r"^(RG\d{3}|TESTY): ")


def edit_colour(station):
    x, y = CHAT_EDIT_PIXEL
    row = station.main_pixels(x, y, 1, 1)[0]
    return tuple(row[0:3])


def wait_colour(station, name, timeout):
    xsession.wait_until("the chat edit to turn %s" % name,
                        lambda: edit_colour(station) == COLOURS[name], timeout=timeout)


def crop(shot, x, y, width, height, out):
    subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                    out], check=True, timeout=30, capture_output=True)


def station_chats(relay):
    """relaygen's reports of the station's chat: (at, datagram, gap, text, next gap)."""
    relay._read()
    found = []
    for i, line in enumerate(relay.lines):
        if not line.startswith("station_chat "):
            continue
        fields = dict(word.split("=", 1) for word in line.split()[1:])
        nxt = None
        if i + 1 < len(relay.lines) and relay.lines[i + 1].startswith("station_next "):
            nxt = float(relay.lines[i + 1].split("=", 1)[1])
        found.append((float(fields["at"]), int(fields["datagram"]), float(fields["gap"]),
                      bytes.fromhex(fields["hex"]).decode("latin-1"), nxt))
    return found


def without_next_gaps(lines):
    return [line for line in lines if not line.startswith("station_next")]


def run(args):
    with (xsession.Relaygen(args.relaygen, "--aircraft", 3, "--rate", 4, "--seconds", 120,
                            "--chat-every", 1.5, "--hostile-pilots", 1, "--linger", 30,
                            "--wait", 30, "--stats", output=without_next_gaps) as relay,
          xsession.Station(args.radar, args.sample,
                           failure_shot=os.path.join(args.shots, "failure.png")) as station):
        main = xsession.start_on_line(station, relay.port)
        relay.wait_line("station=", timeout=5)
        rss_start = station.rss_kib()
        main_x, main_y = station.main_pos
        menu = station.menu_height

        # The archive, shown beside the main window.
        archive = station.open_archive(main)

        # The pilots' lines reach the archive: the first one of each pilot, then phrases.
        def phrases():
            lines = station.archive_lines(archive)
            spoken = [l for l in lines if re.match(r"^RG00[12]: .* \(\d+\)$", l)]
            return lines if spoken and any(l.startswith("RG003: ") for l in lines) else None
        lines = xsession.wait_until("pilots' phrases in the archive", phrases, timeout=20,
                                    step=1.0)
        # A generator pilot's first datagram carries his text, empty until he first speaks.
        for name in ("RG001", "RG002"):
            check(name + ": " in lines, "no first line of %s in %r" % (name, lines))

        # A right click on the first chat line addresses its sender.
        station.focus(main)
        station.click(main, CHAT_LINE_X, CHAT_LIST[1] + 8, button=3)
        addressed = station.edit_text(main, *CHAT_EDIT)
        print("right click on the first chat line: %r" % addressed)
        check(re.match(r"^RG00[123]: $", addressed or ""), "the chat edit holds %r" % addressed)
        station.keys("ctrl+a", "BackSpace")

        # Marks: a left click on a line inverts its mark, so it stays past its 8 seconds.
        station.click(main, CHAT_LINE_X, CHAT_LIST[1] + 8)
        station.click(main, CHAT_LINE_X, CHAT_LIST[1] + 8 + 18)
        wait_colour(station, "normal", timeout=5)
        station.screenshot(os.path.join(args.shots, "chat_normal.png"))

        # Send a text with ">>>": at once, off the timer's beat, for 4 s.
        text = "QNH 1013 e2e check"
        station.click(main, *CHAT_EDIT)
        station.focus(main)
        station.keys("ctrl+a")
        station.type(text)
        before = len(station_chats(relay))
        station.click(main, *SEND_BUTTON)
        clicked = time.monotonic()
        wait_colour(station, "hold", timeout=3)
        station.screenshot(os.path.join(args.shots, "chat_hold.png"))

        def sent_and_ended():
            chats = station_chats(relay)[before:]
            if len(chats) >= 2 and chats[-1][4] is not None:
                return chats
            return None
        chats = xsession.wait_until("the text to go out and end", sent_and_ended,
                                    timeout=HOLD_S + 5)
        print("station's chat: " + "; ".join("%.3f #%d gap %.3f %r next %s" % c for c in chats))
        check(chats[0][3] == text, "the first new text was %r" % chats[0][3])
        check(chats[1][3] == "", "after the hold the text became %r" % chats[1][3])
        at_text, n_text, gap_before, _, gap_after = chats[0]
        # A send on the timer's beat has gaps of about 500 ms on both sides; the immediate
        # send splits one of them.
        check(min(gap_before, gap_after) < INTERVAL_MS / 1000 * 0.8,
              "the text left on the timer's beat (gaps %.3f and %.3f s)"
              % (gap_before, gap_after))
        ride = chats[1][0] - at_text
        print("the text rode %.2f s in %d datagrams" % (ride, chats[1][1] - n_text))
        check(HOLD_S - 0.1 <= ride <= HOLD_S + INTERVAL_MS / 1000 + 1.0,
              "the text rode for %.2f s" % ride)
        check(8 <= chats[1][1] - n_text <= 10 + 2, "the text rode in %d datagrams"
              % (chats[1][1] - n_text))
        print("hold ended %.2f s after the click" % (time.monotonic() - clicked))
        wait_colour(station, "normal", timeout=3)

        # Too long: the edit turns orange past 126 characters.
        station.click(main, *CHAT_EDIT)
        station.focus(main)
        station.type("x" * 127)
        wait_colour(station, "too long", timeout=5)
        station.screenshot(os.path.join(args.shots, "chat_too_long.png"))
        station.keys("ctrl+a", "BackSpace")

        # Every archive line is one readable message line; the hostile pilot's included.
        lines = station.archive_lines(archive)
        hostile = [l for l in lines if l.startswith("RG003: ")]
        print("archive: %d lines, %d of the hostile pilot" % (len(lines), len(hostile)))
        check(len(hostile) >= 8, "only %d lines of the hostile pilot" % len(hostile))
        for line in lines:
            check(line == "*** Chat archive ***" or LINE.match(line),
                  "an archive line that is not a message line: %r" % line)
            check(not any(ord(c) < 32 or 0x7F <= ord(c) < 0xA0 or c in "\u2028\u2029"
                          for c in line), "an archive line with a raw control: %r" % line)
        check("TESTY: " + text in lines, "the sent text is not in the archive")

        # Still responsive: the selection is answered at once.
        _, seconds = station.x.primary_text(timeout=5)
        check(seconds is not None and seconds < 1.0, "the station answered in %s s" % seconds)
        rss_end = station.rss_kib()
        print("resident memory %d KiB after start-up, %d KiB at the end"
              % (rss_start, rss_end))

        # The pictures: the main window's chat, the archive, the edit's three colours.
        names = ["chat_normal.png", "chat_hold.png", "chat_too_long.png"]
        edits = []
        for name in names:
            out = os.path.join(args.shots, name.replace(".png", "_edit.png"))
            crop(os.path.join(args.shots, name), main_x, main_y + menu + 520, 700, 40, out)
            edits.append(out)
        subprocess.run(["convert"] + edits + ["-append", os.path.join(args.shots,
                                                                      "chat_edit_colours.png")],
                       check=True, timeout=30, capture_output=True)
        print("screenshots in %s" % args.shots)

        log = station.log()
        check(not xsession.TOOLKIT_WARNING.search(log),
              "the station logged toolkit warnings:\n" + log)

        status = station.quit()
        check(status == 0, "the station ended with status %d" % status)
        relay.finish()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--radar", required=True)
    parser.add_argument("--relaygen", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    return xsession.run_test(run, args, 1024, 960)


if __name__ == "__main__":
    sys.exit(main())
