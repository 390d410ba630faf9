#!/usr/bin/env python3
"""The browser game against a real heroes-road-server, in Debian's headless Chromium, played by
real mouse clicks: past the intro, a hero summoned and built, the page reloaded and the hero
still there; the same portal player from a second browser profile; a portal guest; a backend
that does not answer. Screenshots go to the output folder.

usage: play_test.py SERVER_BINARY PAGE_DIR OUTPUT_DIR"""

import http.server
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import png  # noqa: E402

DATA_DIR = "/home/web_user/.local/share/heroes-road"
# Screen points of the game at 1280x720 where the clicks land.
SKIP = (1190, 50)
ACCEPT_EULA = (640, 545)
MENU = (1200, 680)
BUY_ONE = (211, 293)
CONTINUE = (640, 618)
FIRST_CELL = (320, 280)
BUILD_SECOND_HERO = (583, 541)
LEVEL_UP = (757, 608)
TUTORIAL_CONTINUE = (640, 380)  # and, the last time, "Start the fight"


class Server:
    def __init__(self, binary, page, folder):
        db = os.path.join(folder, "backend.sqlite")
        port_file = os.path.join(folder, "port")
        subprocess.run([binary, "--db", db, "admin", "seed-game-title-data", "HEROESROADWEB"],
                       check=True, capture_output=True)
        self.log = open(os.path.join(folder, "server.log"), "w")
        self.proc = subprocess.Popen([binary, "--db", db, "--port", "0", "--port-file", port_file,
                                      "--title", "HEROESROAD,HEROESROADWEB", "--web-root", page],
                                     stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("heroes-road-server did not start")
            time.sleep(0.1)
        self.url = "http://127.0.0.1:" + open(port_file).read().strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=30)


class PageOnlyHandler(http.server.SimpleHTTPRequestHandler):
    """The page without its backend: files as heroes-road-server sends them, but every API call
    meets a closed connection, as it would from a backend that is down."""

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def do_POST(self):
        self.close_connection = True
        self.connection.shutdown(socket.SHUT_RDWR)

    def log_message(self, *args):
        pass


def started(b, url, out, name):
    t0 = time.time()
    b.navigate(url)
    b.wait_for(lambda: b.evaluate("(window.Module && Module.frames) || 0") > 0, 90, "the first frame")
    first_frame_ms = b.evaluate("Module.firstFrameAt")
    print(f"{name}: first frame {first_frame_ms:.0f} ms after the page began loading "
          f"({time.time() - t0:.1f} s here)")
    return first_frame_ms


def play(b, out, steps):
    """Clicks each point in turn, lets the game run, and takes the screenshots asked for."""
    for point, seconds, shot in steps:
        b.click(*point)
        b.pump(seconds)
        if shot:
            b.screenshot(os.path.join(out, shot + ".png"))


def hero_on_cell(b, out, name):
    """A hero's marker on the first cell is a red ring; an empty cell's is grey."""
    x, y = FIRST_CELL
    path = b.screenshot(os.path.join(out, f"{name}-cell.png"), clip=(x - 20, y - 20, 40, 40))
    r, g, _ = png.average(path, 0, 0, 40, 40)
    print(f"  {name}: the cell's colour is red {r:.0f}, green {g:.0f}")
    return r > g + 20


def wait_for_saved_store(b):
    """Until the game has written its store and the page has copied it to IndexedDB."""
    b.wait_for(lambda: b.evaluate(f"FS.analyzePath('{DATA_DIR}/prefs.json').exists"), 60,
               "the game's store file")
    b.evaluate("new Promise(done => { Module.onStoreSaved = done; Module.persistStore(); })")


def main():
    binary, page, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="hr-web-test-")
    server = Server(binary, page, work)
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    identity = "?portal=4242&name=Hana&token=ticket-4242"
    a = browser.Browser(profile=os.path.join(work, "profile-a"))
    try:
        started(a, server.url + "/" + identity, out, "first visit")
        a.pump(2)
        a.screenshot(os.path.join(out, "1-intro.png"))
        # (where to click, seconds to let the game run, the screenshot then or None)
        play(a, out, [(SKIP, 2, "2-eula"), (ACCEPT_EULA, 1.5, None), (MENU, 1.5, "3-heroes-page"),
                      (BUY_ONE, 5, "4-summoned"), (CONTINUE, 2, "5-battlefield")])
        check(not hero_on_cell(a, out, "5-before-build"), "the cell starts empty")
        play(a, out, [(FIRST_CELL, 2, "6-build-menu"), (BUILD_SECOND_HERO, 3, "7-built")])
        check(hero_on_cell(a, out, "7-built"), "the hero stands on its cell")
        play(a, out, [(LEVEL_UP, 4, "8-levelled"), (TUTORIAL_CONTINUE, 1.5, None),
                      (TUTORIAL_CONTINUE, 1.5, None), (TUTORIAL_CONTINUE, 1.5, "9-last-tutorial-step"),
                      (TUTORIAL_CONTINUE, 2, "10-fighting")])
        # The tutorial's end is saved at once: on the device, then the page's copy in IndexedDB.
        wait_for_saved_store(a)
        a.pump(3)  # and the backend's copy
        a.reload()
        a.wait_for(lambda: a.evaluate("(window.Module && Module.frames) || 0") > 0, 90, "the first frame")
        a.pump(6)
        a.screenshot(os.path.join(out, "11-reloaded.png"))
        check(hero_on_cell(a, out, "11-reloaded"), "after a reload the hero is still there")
        check(any("loaded data" in line for line in a.console), "after a reload the save is loaded")
    finally:
        a.close()

    # The same portal player in a browser that never saw the game: the save comes from the backend.
    b = browser.Browser(profile=os.path.join(work, "profile-b"))
    try:
        started(b, server.url + "/" + identity, out, "second browser")
        b.pump(6)
        b.screenshot(os.path.join(out, "12-second-browser.png"))
        check(hero_on_cell(b, out, "12-second-browser"), "a second browser finds the hero")
    finally:
        b.close()

    g = browser.Browser(profile=os.path.join(work, "profile-guest"))
    try:
        started(g, server.url + "/?guest", out, "guest")
        g.pump(4)
        g.screenshot(os.path.join(out, "13-guest.png"))
        logged_in = any("successfully logged into playfab" in line for line in g.console)
        check(not logged_in, "a portal guest makes no login")
    finally:
        g.close()
    server.stop()

    # The page from a server whose backend does not answer.
    handler = lambda *args: PageOnlyHandler(*args, directory=page)  # noqa: E731
    static = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=static.serve_forever, daemon=True).start()
    d = browser.Browser(profile=os.path.join(work, "profile-down"))
    try:
        started(d, f"http://127.0.0.1:{static.server_address[1]}/{identity}", out, "no backend")
        d.wait_for(lambda: any("failed to login" in line for line in d.console), 60, "the failed login")
        d.pump(3)
        d.screenshot(os.path.join(out, "14-no-backend.png"))
        check(True, "without a backend the login fails")
    finally:
        d.close()
        static.shutdown()

    print(f"screenshots in {out}")
    if failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
