#!/usr/bin/env python3
"""The built station as a new user runs it: on-line against relaygen, two pilots, their
time-out, a restart, Quit.

In a fresh working directory holding the sample data: the start dialog gets the relay
127.0.0.1 and relaygen's port, OK, "On-line" is ticked; relaygen must then receive the
station's own position datagrams every 500 ms while it sends the datagrams of two pilots,
which the pilots list must show. A left click on an aircraft on the radar must select its
pilot, whom the next frame draws red. A screenshot is left beside the test's build files.
When relaygen falls silent the pilots must time out 20 s later; a right click on "On-line"
must take the station off-line and show the start dialog again; then "System" -> "Quit" must
end the program with status 0.

usage: station_e2e.py --radar PATH --relaygen PATH --sample DIR --shot FILE.png
Needs an X display with xdotool and ImageMagick; starts an Xvfb of its own when the
display is missing or too small.
"""

import argparse
import math
import os
import sys
import time

# The source tree stays as checked out: no byte-code cache beside the helper.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import ORANGE, RED, TOWER_LAT, TOWER_LON, check  # noqa: E402

INTERVAL_MS = 500  # the start dialog's default "Repeat (ms)"
SENDING = 8  # seconds the two pilots fly

# The radar image: the upper pane of the splitter, client-area position and size.
RADAR = (0, 28, 828, 370)


def run(args):
    # The pilots fly for SENDING seconds; relaygen then keeps the port open, so the station
    # stays on-line while their entries time out.
    with (xsession.Relaygen(args.relaygen, "--aircraft", 2, "--rate", 5, "--seconds", SENDING,
                            "--linger", 60, "--chat-every", 4, "--wait", 30, "--stats") as relay,
          xsession.Station(args.radar, args.sample) as station):
        print("relaygen listens on 127.0.0.1:%d" % relay.port)
        main = xsession.start_on_line(station, relay.port)
        online_at = time.monotonic()
        relay.wait_line("station=", timeout=5)
        first_at = time.monotonic()
        print("first datagram %.0f ms after \"On-line\"" % ((first_at - online_at) * 1000))

        # The two pilots: the counter reads 2, and the list shows two lines. Reading the
        # counter clicks it, which empties the list until the next tick lists them again.
        xsession.wait_pilot_count(station, main, 2, timeout=8)
        xsession.wait_until("two lines in the pilots list",
                            lambda: xsession.pilot_lines(station) == 2, timeout=4)

        click_an_aircraft(station, main)

        # Select the first pilot so that its details fill in at the next tick.
        station.click(main, *xsession.FIRST_PILOT_LINE)
        time.sleep(max(0.0, 4.0 - (time.monotonic() - first_at)))
        time.sleep(1.2)
        station.screenshot(args.shot)
        print("screenshot: %s" % args.shot)

        # The generator falls silent: 20 s after its last datagram the pilots time out.
        stopped_at = first_at + SENDING
        xsession.wait_pilot_count(station, main, 0, timeout=SENDING + 30)
        silent = time.monotonic() - stopped_at
        print("pilots timed out %.1f s after the generator stopped" % silent)
        check(19.0 <= silent <= 23.5, "pilots timed out %.1f s after the generator stopped"
              % silent)
        check(xsession.pilot_lines(station) == 0, "the pilots list still shows lines")

        # A right click on "On-line" goes off-line and shows the start dialog again, with
        # the values typed before; OK runs the start-up once more.
        station.click(main, *xsession.ONLINE_BOX, button=3)
        offline_at = time.monotonic()
        dialog = station.window("Select airport")
        server = station.edit_text(dialog, 80 + 104, 97 + 11)
        check(server == "127.0.0.1", "the start dialog offers the relay %r again" % server)
        station.click(dialog, *xsession.START_OK)
        station.gone("Select airport")
        main = station.find_main()

        status = station.quit()
        print("exit status %d" % status)
        check(status == 0, "the station ended with status %d" % status)

        stats = relay.finish()
        print("relaygen: " + ", ".join("%s=%s" % kv for kv in sorted(stats.items())))
        check_station_datagrams(relay, stats, offline_at - first_at)


def radar_pixels(station, colour):
    """The client-area positions of the radar image's pixels of exactly this colour."""
    left, top, width, height = RADAR
    found = set()
    for y, row in enumerate(station.main_pixels(left, top, width, height)):
        at = row.find(colour)
        while at >= 0:
            if at % 4 == 0:
                found.add((left + at // 4, top + y))
            at = row.find(colour, at + 1)
    return found


def symbol_centres(points):
    """The aircraft among these pixels. A symbol is the outline of a circle of radius 4 in
    the 8 by 8 box from (x - 4, y - 4) to (x + 3, y + 3), where (x, y) is the centre and the
    start of the heading stick: its pixels fill the box's outer band and leave the ring
    around the box empty but for the stick. Labels are drawn smoothed, not in the pure
    colour."""
    band = [(dx, dy) for dx in range(-4, 4) for dy in range(-4, 4)
            if max(abs(dx + 0.5), abs(dy + 0.5)) >= 2.5]
    around = [(dx, dy) for dx in range(-5, 5) for dy in range(-5, 5)
              if dx in (-5, 4) or dy in (-5, 4)]

    def score(x, y):
        return (sum((x + dx, y + dy) in points for dx, dy in band) -
                2 * sum((x + dx, y + dy) in points for dx, dy in around))
    centres = []
    for value, (x, y) in sorted(((score(x, y), p) for p in points for x, y in [p]),
                                reverse=True):
        if value < 12:
            break
        if all(math.hypot(x - cx, y - cy) > 8 for cx, cy in centres):
            centres.append((x, y))
    return centres


def click_an_aircraft(station, main):
    """A left click on an aircraft's symbol selects its pilot: the next frame draws that
    aircraft red and the others keep their colour."""
    centres = xsession.wait_until(
        "two aircraft drawn in orange on the radar",
        lambda: (lambda c: c if len(c) == 2 else None)(
            symbol_centres(radar_pixels(station, ORANGE))),
        timeout=6, step=0.5)
    print("aircraft drawn at %s" % centres)
    (x, y), (ox, oy) = sorted(centres)
    check(not radar_pixels(station, RED), "red on the radar before a pilot was selected")
    station.click(main, x, y)

    def red_at_the_click():
        red = radar_pixels(station, RED)
        return red if any(math.hypot(px - x, py - y) <= 5 for px, py in red) else None
    red = xsession.wait_until("the clicked aircraft drawn red", red_at_the_click, timeout=4,
                              step=0.25)
    check(all(math.hypot(px - ox, py - oy) > 5 for px, py in red),
          "the other aircraft is drawn red as well")


def check_station_datagrams(relay, stats, online_seconds):
    received = int(stats.get("received", "0"))
    positions = int(stats.get("received_positions", "0"))
    check(received >= 4, "relaygen received %d datagrams" % received)
    check(positions == received, "%d of %d datagrams were position packets"
          % (positions, received))
    # One datagram every interval from the first to the last. The main loop starts each
    # interval when the tick runs, so on a loaded machine the intervals run a little long.
    expected = online_seconds * 1000 / INTERVAL_MS
    check(expected * 0.9 - 2 <= received - 1 <= expected + 1,
          "%d datagrams in %.1f s on-line" % (received, online_seconds))
    mean = float(stats["interval_ms_mean"])
    check(INTERVAL_MS - 10 <= mean <= INTERVAL_MS * 1.1, "mean interval %.1f ms" % mean)
    worst = float(stats["interval_ms_max"])
    check(worst <= 2 * INTERVAL_MS, "longest interval %.1f ms" % worst)

    # The station's own datagram as relaygen decoded it.
    lines = relay.station_lines()
    check(len(lines) == 1, "relaygen decoded %d stations" % len(lines))
    fields = dict(word.split("=", 1) for word in lines[0].split()[1:])
    check(fields.get("callsign") == "TESTY", "callsign %r" % fields.get("callsign"))
    check(fields.get("chat") == "Hello", "chat %r" % fields.get("chat"))
    check(abs(float(fields["lon"]) - TOWER_LON) < 1e-5 and
          abs(float(fields["lat"]) - TOWER_LAT) < 1e-5,
          "position %s %s, not the LKPR tower" % (fields["lon"], fields["lat"]))
    check(abs(float(fields["alt_ft"]) - 150.0) < 0.5, "altitude %s ft" % fields["alt_ft"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--radar", required=True)
    parser.add_argument("--relaygen", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--shot", required=True)
    args = parser.parse_args()
    return xsession.run_test(run, args, 1024, 640)


if __name__ == "__main__":
    sys.exit(main())
