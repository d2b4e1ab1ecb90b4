#!/usr/bin/env python3
"""The radar picture as a controller sees it, on-line against relaygen.

Six pilots hold their places round the airport (relaygen --still prints each one's longitude
and latitude). Once the station lists them, the radar picture on the screen must show each
one's symbol in orange at the pixel that the radar projection gives for its place: the
reference point at the middle of the image (found from the grey station cross), 0.2 NM a
pixel in view 1, each term rounded to the nearest whole pixel. A left click on one symbol
must select that pilot in the pilots list, which the next frame shows by drawing him red.
Screenshots are left beside the test's build files.

usage: radar_e2e.py --radar PATH --relaygen PATH --sample DIR --shots DIR
Needs an X display with xdotool and ImageMagick; starts an Xvfb of its own when the
display is missing or too small.
"""

import argparse
import math
import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import ORANGE, RED, TOWER_LAT, TOWER_LON, Failure, check  # noqa: E402

SCALE = 0.2  # view 1, nautical miles per pixel
PILOTS = 6
RADAR_TOP = 28  # the splitter's top in the main window's client area
RADAR_MAX = (828, 497)  # the splitter's size: the image is no larger

# Screen bytes (blue, green, red) of the station cross.
GREY = bytes((0x80, 0x80, 0x80))


def nm_per_degree(lat):
    """The station's factors: nautical miles per degree of longitude and of latitude."""
    pi = 3.14159266
    a, b = 6378.137, 6356.752
    lat_rad = lat / 180.0 * pi
    e2 = (a * a - b * b) / (a * a)
    sin_lat = math.sin(lat_rad)
    w = math.sqrt(1.0 - e2 * sin_lat * sin_lat)
    m = (1.0 - e2) * a / (w * w * w)
    n = a / w
    r = math.sqrt(m * n)
    return math.cos(lat_rad) * r * pi / 180.0 / 1.852, r * pi / 180.0 / 1.852


def project(lon, lat, width, height):
    """The radar projection with zero pan; round() takes halves to the even neighbour."""
    nm_lon, nm_lat = nm_per_degree(TOWER_LAT)
    x = width // 2 + round((lon - TOWER_LON) * nm_lon / SCALE)
    y_up = height // 2 + round((lat - TOWER_LAT) * nm_lat / SCALE)
    return x, height - y_up


class Picture:
    """The radar image as the screen shows it, in image coordinates."""

    def __init__(self, station):
        self.rows = station.main_pixels(0, RADAR_TOP, RADAR_MAX[0], RADAR_MAX[1])

    def at(self, x, y):
        return self.rows[y][4 * x:4 * x + 3]

    def size_from_cross(self):
        """Width and height of the image: the station cross runs over all of it, from the
        left edge and from the top edge."""
        width, height = RADAR_MAX
        best_row = max(range(height), key=lambda y: sum(
            self.at(x, y) == GREY for x in range(width)))
        best_col = max(range(width), key=lambda x: sum(
            self.at(x, y) == GREY for y in range(height)))
        w = max(x for x in range(width) if self.at(x, best_row) == GREY) + 1
        h = max(y for y in range(height) if self.at(best_col, y) == GREY) + 1
        return w, h, best_col, best_row


def circle(x, y):
    """The symbol's outermost pixels: the circle of radius 4 in the box x-4..x+3, y-4..y+3."""
    return [(x - 4, y), (x + 3, y), (x, y - 4), (x, y + 3)]


def run(args):
    with xsession.Relaygen(args.relaygen, "--aircraft", PILOTS, "--rate", 4, "--still",
                           "--seconds", 90, "--chat-every", 0, "--wait", 30) as relay:
        # The places come right after the listening= line, one line a pilot.
        relay.wait_line("aircraft=RG%03d " % PILOTS, timeout=5)
        places = {}
        for line in relay.lines:
            if line.startswith("aircraft="):
                fields = dict(f.split("=", 1) for f in line.split())
                places[fields["aircraft"]] = (float(fields["lon"]), float(fields["lat"]))
        check(len(places) == PILOTS, "relaygen printed %d places" % len(places))
        with xsession.Station(args.radar, args.sample) as station:
            main = xsession.start_on_line(station, relay.port)

            xsession.wait_pilot_count(station, main, PILOTS, timeout=10)
            # Reading the counter clicked it, which empties the list until the next tick; the
            # frame after that shows everyone as listed.
            xsession.wait_until("%d lines in the pilots list" % PILOTS,
                                lambda: xsession.pilot_lines(station) == PILOTS, timeout=4)
            time.sleep(1.5)

            picture = Picture(station)
            width, height, cross_x, cross_y = picture.size_from_cross()
            print("radar image %d x %d, station cross at %d, %d" % (width, height, cross_x,
                                                                     cross_y))
            check((cross_x, cross_y) == (width // 2, height - height // 2),
                  "the station cross is at %d, %d in an image of %d x %d"
                  % (cross_x, cross_y, width, height))
            where = {}

            def all_orange():
                pic = Picture(station)
                for callsign, (lon, lat) in sorted(places.items()):
                    x, y = project(lon, lat, width, height)
                    where[callsign] = (x, y)
                    if not 4 <= x < width - 4 or not 4 <= y < height - 4:
                        raise Failure("%s projects outside the picture: %d, %d" % (callsign, x, y))
                    if any(pic.at(px, py) != ORANGE for px, py in circle(x, y)):
                        return None
                return pic
            try:
                xsession.wait_until("every pilot's symbol in orange at its projected pixel",
                                    all_orange, timeout=3, step=0.3)
            except Failure:
                pic = Picture(station)
                for callsign, (x, y) in sorted(where.items()):
                    print("%s at %d, %d: %s" % (callsign, x, y, " ".join(
                        pic.at(px, py).hex() for px, py in circle(x, y))))
                raise
            for callsign, (x, y) in sorted(where.items()):
                print("%s drawn at %d, %d" % (callsign, x, y))
            station.screenshot(os.path.join(args.shots, "radar_view1.png"))

            # A left click on the third pilot's symbol selects him: the next frame draws him red,
            # the others stay orange.
            chosen = sorted(where)[2]
            x, y = where[chosen]
            station.click(main, x, RADAR_TOP + y)

            def chosen_red():
                pic = Picture(station)
                red = all(pic.at(px, py) == RED for px, py in circle(x, y))
                others = all(pic.at(px, py) == ORANGE for c, (ox, oy) in where.items()
                             if c != chosen for px, py in circle(ox, oy))
                return red and others
            xsession.wait_until("%s drawn red after the click" % chosen, chosen_red, timeout=3,
                                step=0.2)
            print("a left click on %s selected him: drawn red" % chosen)
            station.screenshot(os.path.join(args.shots, "radar_selected.png"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--radar", required=True)
    parser.add_argument("--relaygen", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--shots", required=True)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    return xsession.run_test(run, args, 1000, 700)


if __name__ == "__main__":
    sys.exit(main())
