#!/usr/bin/env python3
"""What the relay link costs the built station, and what it bears.

How to run, from the repository root, after the normal build:

    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build
    python3 bench/link/measure_link.py              # --build DIR for another build folder

It needs Xvfb, xdotool and ImageMagick (scripts/setup.sh installs them), starts an Xvfb of
its own (so it never clicks on a desktop), and takes about 90 s. Two runs of the built
`radar`, each in a fresh directory of the sample data, driven as a user would (start
dialog with the relay 127.0.0.1 and relaygen's port, "On-line" ticked, the first pilot of
the list selected), against relaygen playing the relay:

  load:  256 aircraft at 10 datagrams a second each, all on the radar picture with their
         labels and separation lines. Over 30 s: the station's CPU time (utime + stime
         from /proc) and its resident memory (VmRSS, sampled twice a second).
  flood: the same 256 aircraft and 20,000 more datagrams a second, valid, malformed and
         oversized in turn, for 10 s. The station must stay responsive and list all 256.

How the housekeeping ticks are seen without a hook in the program: the tick is the only
thing that writes the selected pilot's details beside the list, and the selected aircraft
moves between two ticks, so the labels change once a tick. A thread reads those pixels off
the screen every few milliseconds; the gaps between changes are the tick intervals (the
timer is armed anew at each tick, so a late tick shows as a gap longer than 1000 ms; the
figure includes the redraw that follows the tick). Beside it, how long the station's main
loop takes to answer an X request: text selected in the chat edit makes the station the
owner of the PRIMARY selection, and every conversion request has to be answered by its
main loop. The pilots it lists is read from the pilot counter "EpocetPilotu" (a triple
click selects its text, PRIMARY gives it back). Datagrams the kernel dropped because the
station did not read them in time are read from /proc/net/udp for its socket.
"""

import argparse
import os
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The source tree stays as checked out: no byte-code cache beside the helper.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import xsession  # noqa: E402
from xsession import Failure  # noqa: E402

AIRCRAFT = 256
RATE = 10
LOAD_SECONDS = 30
FLOOD_PPS = 20000
FLOOD_SECONDS = 10
TICK_MS = 1000

# Chat edit `Echatmsg`, 60, 529, 580 x 23 of the main window's client area.
CHAT_EDIT = (60 + 100, 529 + 11)


class TickWatch(threading.Thread):
    """Notes the moments the selected pilot's details change on the screen."""

    def __init__(self, station):
        super().__init__(daemon=True)
        left, top = station.main_pos
        x, y, w, h = xsession.DETAILS
        self._rect = (left + x, top + station.menu_height + y, w, h)
        self._done = threading.Event()
        self.changes = []

    def run(self):
        display = xsession.Display()
        try:
            last = display.pixels(*self._rect)
            while not self._done.is_set():
                now = display.pixels(*self._rect)
                if now != last:
                    at = time.monotonic()
                    # The labels of one tick redraw within a few milliseconds.
                    if not self.changes or at - self.changes[-1] > 0.2:
                        self.changes.append(at)
                    last = now
                time.sleep(0.002)
        finally:
            display.close()

    def stop(self):
        self._done.set()
        self.join(timeout=5)

    def intervals_ms(self):
        return [(b - a) * 1000 for a, b in zip(self.changes, self.changes[1:])]


def udp_drops(port):
    """Datagrams the kernel dropped for the socket bound to 127.0.0.1:port."""
    want = "0100007F:%04X" % port
    with open("/proc/net/udp") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[1] == want:
                return int(fields[-1])
    return None


def own_primary(station, main):
    """Some text in the chat edit, selected: the station then owns PRIMARY."""
    station.click(main, *CHAT_EDIT)
    station.focus(main)
    station.type("probe")
    text = station.edit_text(main, *CHAT_EDIT)
    if text != "probe":
        raise Failure("the chat edit gave %r" % text)


def select_first_pilot(station, main, timeout):
    xsession.wait_until("pilots in the list", lambda: xsession.pilot_lines(station) > 0,
                        timeout=timeout)
    station.click(main, *xsession.FIRST_PILOT_LINE)


def session(args, relay_args, body):
    def last_lines(lines):
        return lines[-20:]
    with (xsession.Relaygen(args.relaygen, *relay_args, output=last_lines) as relay,
          xsession.Station(args.radar, args.sample) as station):
        main = xsession.start_on_line(station, relay.port, log=lambda _: None,
                                      before_online=lambda main: own_primary(station, main))
        first = relay.wait_line("station=", timeout=10)
        station_port = int(first.rsplit(":", 1)[1])
        figures = body(station, main, relay, station_port)
        figures["exit_status"] = station.quit()
        figures["relay"] = relay.finish()
        return figures


def load_run(station, main, relay, station_port):
    listed = xsession.wait_pilot_count(station, main, AIRCRAFT, timeout=10, step=0.3,
                                       fail=False)
    # Reading the counter clicked it, which empties the list: the next tick lists all the
    # pilots anew. Meanwhile, how long the main loop is away at most.
    stall = 0.0
    until = time.monotonic() + 1.5
    while time.monotonic() < until:
        _, took = station.x.primary_text(timeout=2.0)
        stall = max(stall, took if took is not None else 2.0)
        time.sleep(0.005)
    select_first_pilot(station, main, timeout=5)
    time.sleep(2.0)
    ticks = TickWatch(station)
    ticks.start()
    rss = []
    drops0 = udp_drops(station_port)
    cpu0, wall0 = station.cpu_seconds(), time.monotonic()
    while time.monotonic() - wall0 < LOAD_SECONDS:
        rss.append(station.rss_kib())
        time.sleep(0.5)
    cpu1, wall1 = station.cpu_seconds(), time.monotonic()
    drops1 = udp_drops(station_port)
    ticks.stop()
    # The screenshot grabs the X server, which holds the station up: after the figures.
    station.screenshot(os.path.join(args_global.out, "measure_link_load.png"))
    return {"listed": listed, "cpu": (cpu1 - cpu0) / (wall1 - wall0), "wall": wall1 - wall0,
            "cpu_seconds": cpu1 - cpu0, "rss": rss, "ticks": ticks.intervals_ms(),
            "drops_before": drops0, "drops": drops1 - drops0,
            "stall_ms": stall * 1000}


def flood_run(station, main, relay, station_port):
    started = time.monotonic()
    cpu0 = station.cpu_seconds()
    rss = [station.rss_kib()]
    select_first_pilot(station, main, timeout=5)
    ticks = TickWatch(station)
    ticks.start()
    latencies, unanswered = [], 0
    while time.monotonic() - started < FLOOD_SECONDS:
        text, took = station.x.primary_text(timeout=1.0)
        if text is None:
            unanswered += 1
        else:
            latencies.append(took * 1000)
        rss.append(station.rss_kib())
        time.sleep(0.05)
    ticks.stop()
    cpu = station.cpu_seconds() - cpu0
    wall = time.monotonic() - started
    drops = udp_drops(station_port)
    station.screenshot(os.path.join(args_global.out, "measure_link_flood.png"))
    listed = xsession.wait_pilot_count(station, main, AIRCRAFT, timeout=3, step=0.3,
                                       fail=False)
    return {"listed": listed, "cpu": cpu / wall, "ticks": ticks.intervals_ms(),
            "latencies": latencies, "unanswered": unanswered, "rss": rss, "drops": drops}


def show(label, value, aim=None, ok=None):
    """One figure; with its aim and whether it was met, or alone when it is for information."""
    if aim is None:
        print("  %-48s %s" % (label, value))
        return True
    print("  %-48s %-28s aim: %-28s %s" % (label, value, aim, "ok" if ok else "MISSED"))
    return ok


def tick_line(label, intervals):
    if not intervals:
        return show(label, "no tick seen", "every tick <= 1100 ms", False)
    late = max(intervals) - TICK_MS
    text = "%d gaps, %.0f..%.0f ms" % (len(intervals), min(intervals), max(intervals))
    return show(label, text, "each <= %d ms (late <= 100)" % (TICK_MS + 100), late <= 100)


def report(load, flood):
    ok = True
    print()
    print("load: %d aircraft x %d datagrams/s, %.1f s" % (AIRCRAFT, RATE, load["wall"]))
    # The pilots circle the airport in view 1, so every frame draws all 256 of them.
    ok &= show("station CPU (link, housekeeping, radar, GUI)", "%.2f %% of one core"
               % (load["cpu"] * 100), "< 5 %", load["cpu"] < 0.05)
    rss = load["rss"]
    growth = rss[-1] - rss[0]
    ok &= show("VmRSS first / max / last", "%d / %d / %d KiB" % (rss[0], max(rss), rss[-1]),
               "flat (last - first < 1024)", growth < 1024)
    ok &= show("pilots listed", load["listed"], str(AIRCRAFT), load["listed"] == str(AIRCRAFT))
    ok &= tick_line("housekeeping tick intervals", load["ticks"])
    relay = load["relay"]
    show("datagrams from the station", "%s, every %s ms on average" % (
        relay.get("received"), relay.get("interval_ms_mean")))
    show("datagrams the kernel dropped: before / in it", "%d / %d" % (load["drops_before"],
                                                                       load["drops"]))
    show("longest stall while a tick lists %d pilots anew" % AIRCRAFT,
         "%.0f ms" % load["stall_ms"])
    show("station CPU seconds over the window", "%.2f s in %.1f s" % (load["cpu_seconds"],
                                                                       load["wall"]))

    print()
    print("flood: %d aircraft x %d datagrams/s + %d datagrams/s, %d s"
          % (AIRCRAFT, RATE, FLOOD_PPS, FLOOD_SECONDS))
    relay = flood["relay"]
    show("sent: positions / valid / malformed / oversized", "%s / %s / %s / %s" % (
        relay.get("sent_positions"), relay.get("flood_valid"), relay.get("flood_malformed"),
        relay.get("flood_oversized")))
    ok &= tick_line("housekeeping tick intervals", flood["ticks"])
    lat = flood["latencies"]
    if lat:
        lat_sorted = sorted(lat)
        p99 = lat_sorted[min(len(lat_sorted) - 1, int(len(lat_sorted) * 0.99))]
        ok &= show("main loop answer: median / p99 / max", "%.1f / %.1f / %.1f ms" % (
            statistics.median(lat), p99, max(lat)), "max < 100 ms", max(lat) < 100)
    ok &= show("X requests unanswered within 1 s", flood["unanswered"], "0",
               flood["unanswered"] == 0)
    ok &= show("pilots listed after the flood", flood["listed"], str(AIRCRAFT),
               flood["listed"] == str(AIRCRAFT))
    show("station CPU during the flood", "%.1f %% of one core" % (flood["cpu"] * 100))
    show("datagrams the kernel dropped for the station", flood["drops"])
    rss = flood["rss"]
    show("VmRSS first / max / last", "%d / %d / %d KiB" % (rss[0], max(rss), rss[-1]))
    for name, run in (("load", load), ("flood", flood)):
        ok &= show("exit status after Quit (%s)" % name, run["exit_status"], "0",
                   run["exit_status"] == 0)
    print()
    print("all aims met" if ok else "some aims MISSED")
    return ok


def main():
    global args_global
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--sample", default=os.path.join(ROOT, "data", "sample"))
    args = parser.parse_args()
    args.radar = os.path.join(args.build, "src", "app", "radar")
    args.relaygen = os.path.join(args.build, "tests", "tools", "relaygen")
    args.out = args.build
    args_global = args
    for path in (args.radar, args.relaygen):
        if not os.access(path, os.X_OK):
            print("no %s: build first (see the top of this script)" % path)
            return 1

    xsession.stop_on_signals()
    server = xsession.PrivateServer()
    os.environ["DISPLAY"] = server.display
    try:
        print("load run ...")
        load = session(args, ["--aircraft", AIRCRAFT, "--rate", RATE, "--seconds", 60,
                              "--chat-every", 10, "--wait", 30, "--linger", 60, "--stats"],
                       load_run)
        print("flood run ...")
        flood = session(args, ["--aircraft", AIRCRAFT, "--rate", RATE,
                               "--seconds", FLOOD_SECONDS, "--flood", FLOOD_PPS,
                               "--chat-every", 2, "--wait", 30, "--linger", 60, "--stats"],
                        flood_run)
    except Failure as e:
        print("FAILED: %s" % e)
        return 1
    finally:
        server.stop()
    return 0 if report(load, flood) else 1


args_global = None

if __name__ == "__main__":
    sys.exit(main())
