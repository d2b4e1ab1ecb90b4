#!/usr/bin/env python3
"""The station's weather as a controller meets it, against a real HTTP server.

An nginx of the test's own, on 127.0.0.1 with a configuration of its own, serves a directory
of station files. The start dialog points the METAR download at it (refresh every minute).
"Get metar info now" fetches the station's file: it is announced once in the chat as a
"NEW METAR: " line, fetching the same file again announces nothing, and the decoded phrases
reach the chat edit through "Insert ATIS into message". "Show weather info..." opens the
weather box; the composer generates its two messages. Then the file changes on the server,
and the next refresh of the timer announces it. Screenshots of the weather box and of the
composer are left beside the test's build files.

usage: weather_e2e.py --radar PATH --sample DIR --shots DIR
Needs an X display with xdotool and ImageMagick, and nginx; starts an Xvfb of its own when
the display is missing or too small.
"""

import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import CHAT_EDIT, Failure, check  # noqa: E402

STATIONS = "pub/data/observations/metar/stations/"
FIRST = "2010/05/14 12:00\nLKPR 141200Z 24010KT 200V280 9999 FEW030 18/M02 Q1015\n"
SECOND = "2010/05/14 12:30\nLKPR 141230Z 31005KT 6000 -RA BKN020 12/08 Q1009\n"
FIRST_DECODED = ("wind 240 varying 200 to 280 at 10KT visibility more than 10km "
                 "temperature 18 dewpoint -02 altimeter 29.97")

# Places on the windows (their forms' layouts), client-area coordinates.
METAR_URL = (80 + 104, 256 + 11)      # start dialog: EmetarUrl, 80, 256, 208 x 23
METAR_PORT = (80 + 31, 283 + 11)      # EmetarPort, 80, 283, 62 x 23
METAR_REPEAT = (240 + 24, 283 + 11)   # EmetarRepeat, 240, 283, 48 x 23
GENERATE_METAR = (8 + 64, 112 + 12)   # composer: BatisGenerate
GENERATE_INFO = (8 + 64, 256 + 12)    # BinfoGenerate
COMPOSER_OK = (312 + 37, 288 + 12)    # BatisOK
ATIS_MEMO = (8 + 192, 40 + 32)        # Matis, 8, 40, 384 x 64
INFO_MEMO = (8 + 192, 184 + 32)       # Minfo, 8, 184, 384 x 64
ATIS_TEXT = re.compile(r"^ATIS information (Alpha|Bravo|Charlie|Delta|Echo|Foxtrot|Golf|Hotel|"
                       r"India|Juliet|Kilo|Lima|Mike|November|Oscar|Papa|Quebec|Romeo|Sierra|"
                       r"Tango|Uniform|Victor|Whiskey|Xray|Yankee|Zulu), wind 240 varying 200 "
                       r"to 280 at 10KT, visibility more than 10km, temperature 18, dewpoint "
                       r"-02, altimeter 29\.97$")
INFO_TEXT = re.compile(r"^Information (\w+), transition level 5000 ft, runway in use 24, "
                       r"fgcom none$")

# Items of the main window's menus used here, (menu, number counted from 1).
METAR_GET_NOW = ("Metar", 2)
METAR_SHOW_WEATHER = ("Metar", 5)
METAR_INSERT_ATIS = ("Metar", 6)
MESSAGES_COMPOSE = ("Messages", 11)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def accepts(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


class Nginx:
    """nginx in the foreground, in a temporary prefix, serving html/ on 127.0.0.1. As a
    context manager it is stopped at the end, and a failure shows its requests and log."""

    def __init__(self, binary):
        if not os.access(binary, os.X_OK):
            raise Failure("no nginx at %s (scripts/setup.sh installs it)" % binary)
        self.prefix = tempfile.mkdtemp(prefix="radar-weather-nginx-")
        os.chmod(self.prefix, 0o755)
        self.stations = os.path.join(self.prefix, "html", STATIONS)
        os.makedirs(self.stations)
        path = self.stations
        while path != self.prefix:
            os.chmod(path, 0o755)
            path = os.path.dirname(path.rstrip("/"))
        self.proc = None
        # A free port may be taken again before nginx binds it: try a few.
        for _ in range(5):
            if self._start(binary, free_port()):
                return
        raise Failure("nginx did not start:\n" + self.log())

    def _start(self, binary, port):
        p = self.prefix
        conf = os.path.join(p, "nginx.conf")
        with open(conf, "w") as f:
            f.write("daemon off;\nmaster_process off;\nworker_processes 1;\n"
                    "pid %s/nginx.pid;\nerror_log %s/error.log warn;\n"
                    "events { worker_connections 16; }\n"
                    "http {\n  access_log %s/access.log;\n"
                    "  client_body_temp_path %s/body;\n  proxy_temp_path %s/proxy;\n"
                    "  fastcgi_temp_path %s/fastcgi;\n  uwsgi_temp_path %s/uwsgi;\n"
                    "  scgi_temp_path %s/scgi;\n  default_type text/plain;\n"
                    "  server {\n    listen 127.0.0.1:%d;\n    root %s/html;\n  }\n}\n"
                    % (p, p, p, p, p, p, p, p, port, p))
        self.proc = subprocess.Popen(
            [binary, "-p", p, "-c", conf, "-e", os.path.join(p, "error.log")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=xsession._die_with_parent)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                return False
            if accepts(port):
                self.port = port
                return True
            time.sleep(0.01)
        xsession.stop_process(self.proc)
        return False

    def station_file(self, name, text):
        # Written beside and renamed: a fetch never sees half a file.
        path = os.path.join(self.stations, name)
        with open(path + ".new", "w") as f:
            f.write(text)
        os.chmod(path + ".new", 0o644)
        os.replace(path + ".new", path)

    def requests(self):
        """The request lines of the access log."""
        try:
            with open(os.path.join(self.prefix, "access.log")) as f:
                return re.findall(r'"(GET [^"]*)"', f.read())
        except OSError:
            return []

    def log(self):
        try:
            with open(os.path.join(self.prefix, "error.log")) as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        xsession.stop_process(self.proc)
        shutil.rmtree(self.prefix, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, kind, _value, _trace):
        try:
            if kind is not None and issubclass(kind, Exception):
                print("--- nginx requests ---\n%r\n%s" % (self.requests(), self.log()))
        finally:
            self.stop()
        return False


def set_field(station, window, place, text):
    station.click(window, *place)
    station.keys("ctrl+a")
    station.type(text)


def announcements(station, archive):
    return [line for line in station.archive_lines(archive) if line.startswith("NEW METAR: ")]


def run(args):
    # nginx before the station: nothing to clean up when it fails.
    with (Nginx(args.nginx) as nginx,
          xsession.Station(args.radar, args.sample,
                           failure_shot=os.path.join(args.shots, "failure.png")) as station):
        nginx.station_file("LKPR.TXT", FIRST)

        # The start dialog: the METAR server is our nginx, refreshed every minute.
        dialog = station.start_dialog()
        server_text = "127.0.0.1/" + STATIONS
        set_field(station, dialog, METAR_URL, server_text)
        set_field(station, dialog, METAR_PORT, str(nginx.port))
        set_field(station, dialog, METAR_REPEAT, "1")
        fields = tuple(station.edit_text(dialog, *p) for p in (METAR_URL, METAR_PORT,
                                                                 METAR_REPEAT))
        print("start dialog: METAR server %r, port %r, every %r min" % fields)
        check(fields == (server_text, str(nginx.port), "1"),
              "the start dialog holds %r" % (fields,))
        station.click(dialog, *xsession.START_OK)
        station.gone("Select airport")
        started = time.monotonic()
        main = station.find_main()

        archive = station.open_archive(main)

        # Fetched at once, announced once.
        station.menu_item(METAR_GET_NOW)
        found = xsession.wait_until("the first report in the chat",
                                    lambda: announcements(station, archive), timeout=20,
                                    step=0.5)
        print("announced: %r" % found)
        check(len(found) == 1 and "LKPR 141200Z 24010KT" in found[0],
              "the first announcement is %r" % found)
        requests = nginx.requests()
        check(requests == ["GET HTTP://127.0.0.1/%sLKPR.TXT HTTP/1.1" % STATIONS],
              "nginx saw %r" % requests)

        # The same file again: fetched, not announced.
        station.menu_item(METAR_GET_NOW)
        xsession.wait_until("the second fetch", lambda: len(nginx.requests()) == 2, timeout=20)
        time.sleep(1.0)
        check(len(announcements(station, archive)) == 1, "the same file was announced again")

        # The decoded sentence goes into the chat edit.
        station.menu_item(METAR_INSERT_ATIS)
        time.sleep(0.4)
        inserted = station.edit_text(main, *CHAT_EDIT)
        print("chat edit: %r" % inserted)
        check(inserted == "Hello " + FIRST_DECODED or inserted == " " + FIRST_DECODED,
              "the chat edit holds %r" % inserted)

        # The weather box, looked at and closed.
        station.menu_item(METAR_SHOW_WEATHER)
        box = station.window("Weather information")
        time.sleep(0.5)
        station.screenshot(os.path.join(args.shots, "weather_box.png"))
        station.focus(box)
        station.keys("Escape")
        station.gone("Weather information")

        # The composer with both messages generated.
        station.menu_item(MESSAGES_COMPOSE)
        composer = station.window("Compose messages")
        time.sleep(0.5)
        station.click(composer, *GENERATE_METAR)
        station.click(composer, *GENERATE_INFO)
        time.sleep(0.5)
        station.screenshot(os.path.join(args.shots, "composer.png"))
        atis = station.selected_text(composer, *ATIS_MEMO)
        info = station.selected_text(composer, *INFO_MEMO)
        print("composer: %r, %r" % (atis, info))
        check(atis is not None and ATIS_TEXT.match(atis), "the ATIS message is %r" % atis)
        check(info is not None and INFO_TEXT.match(info) and
              INFO_TEXT.match(info).group(1) == ATIS_TEXT.match(atis).group(1),
              "the information message is %r" % info)
        station.click(composer, *COMPOSER_OK)
        station.gone("Compose messages")

        # A changed file, announced at the next refresh of the timer.
        nginx.station_file("LKPR.TXT", SECOND)
        left = 60 - (time.monotonic() - started)
        print("waiting %.0f s for the refresh" % max(left, 0))
        def changed():
            found = announcements(station, archive)
            return found if len(found) >= 2 else None
        found = xsession.wait_until("the changed report in the chat", changed,
                                    timeout=max(left, 0) + 30, step=2.0)
        # The archive has its newest line on top.
        check(len(found) == 2 and "LKPR 141230Z 31005KT" in found[0],
              "the announcements are %r" % found)
        check(time.monotonic() - started >= 55, "the refresh came before its minute")
        print("announced again after %.0f s: %r" % (time.monotonic() - started, found[0]))

        log = station.log()
        check(not xsession.TOOLKIT_WARNING.search(log),
              "the station logged toolkit warnings:\n" + log)
        print("screenshots in %s" % args.shots)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--radar", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--nginx", default=shutil.which("nginx") or "/usr/sbin/nginx")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    return xsession.run_test(run, args, 1024, 960)


if __name__ == "__main__":
    sys.exit(main())
