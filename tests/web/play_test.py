#!/usr/bin/env python3
"""The browser game against a real heroes-road-server, in Debian's headless Chromium, played by
real mouse clicks: past the intro, a hero summoned and built, the page reloaded and the hero
still there; the same portal player from a second browser profile; a portal guest who plays
without a login; the server stopped: a reload plays from the browser's copy, a browser without
one shows the connection panel, and once the server is back the game's saves reach it again.
Screenshots go to the output folder; the page's file sizes as served, raw and compressed, and
the time to the first frame are printed.

usage: play_test.py SERVER_BINARY PAGE_DIR OUTPUT_DIR"""

import gzip
import http.server
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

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
PLAY_AS_GUEST = (640, 458)
NOTICE_OK = (640, 470)


class Server:
    """heroes-road-server with its data in `folder`; started again, it keeps its port (the
    browser's copy belongs to the page's origin, port included)."""

    def __init__(self, binary, page, folder, port=0):
        db = os.path.join(folder, "backend.sqlite")
        port_file = os.path.join(folder, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        subprocess.run([binary, "--db", db, "admin", "seed-game-title-data", "HEROESROADWEB"],
                       check=True, capture_output=True)
        self.log = open(os.path.join(folder, "server.log"), "a")
        self.proc = subprocess.Popen([binary, "--db", db, "--port", str(port), "--port-file", port_file,
                                      "--title", "HEROESROAD,HEROESROADWEB", "--web-root", page],
                                     stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.time() + 30
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("heroes-road-server did not start")
            time.sleep(0.1)
        self.port = int(open(port_file).read().strip())
        self.url = f"http://127.0.0.1:{self.port}"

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


def started(b, url, name, reload=False):
    t0 = time.time()
    b.evaluate("window.hrEarlierPage = true")  # until the new page has replaced this one
    if reload:
        b.reload()
    else:
        b.navigate(url)
    b.wait_for(lambda: b.evaluate_while_loading("!window.hrEarlierPage && window.Module && Module.frames > 0"),
               90, "the first frame")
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


def until_a_hero_is_built(b, out, check, prefix):
    """From the intro: skip it, accept the agreement, summon the tutorial's hero and build it."""
    play(b, out, [(SKIP, 2, prefix + "eula"), (ACCEPT_EULA, 1.5, None), (MENU, 1.5, prefix + "heroes-page"),
                  (BUY_ONE, 5, prefix + "summoned"), (CONTINUE, 2, prefix + "battlefield")])
    check(not hero_on_cell(b, out, prefix + "before-build"), prefix + "the cell starts empty")
    play(b, out, [(FIRST_CELL, 2, prefix + "build-menu"), (BUILD_SECOND_HERO, 3, prefix + "built")])
    check(hero_on_cell(b, out, prefix + "built"), prefix + "the hero stands on its cell")


def wait_for_saved_store(b):
    """Until the game has written its store and the page has copied it to IndexedDB."""
    b.wait_for(lambda: b.evaluate(f"FS.analyzePath('{DATA_DIR}/prefs.json').exists"), 60,
               "the game's store file")
    b.evaluate("new Promise(done => { Module.onStoreSaved = done; Module.persistStore(); })")


def logged(b, text):
    return any(text in line for line in b.console)


def page_sizes(url, page):
    """Each file of the page as the server sends it: raw, and compressed for a browser that asks."""
    total_raw = total_sent = 0
    for name in sorted(os.listdir(page)):
        request = urllib.request.Request(f"{url}/{name}", headers={"Accept-Encoding": "gzip"})
        with urllib.request.urlopen(request) as answer:
            body = answer.read()
            compressed = answer.headers.get("Content-Encoding") == "gzip"
        raw = len(gzip.decompress(body)) if compressed else len(body)
        total_raw += raw
        total_sent += len(body)
        print(f"  {name}: {raw} bytes, {len(body)} sent{' (gzip)' if compressed else ''}")
    print(f"  the page: {total_raw} bytes, {total_sent} sent")


class PageOnlyServer:
    """The page without its backend, on the backend's own port (the same origin, so the same
    browser storage): files as heroes-road-server sends them, but every API call meets a closed
    connection, as it would from a backend that is down."""

    def __init__(self, page, port):
        handler = lambda *args: PageOnlyHandler(*args, directory=page)  # noqa: E731
        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def stop(self):
        self.http.shutdown()
        self.http.server_close()


def main():
    binary, page, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="hr-web-test-")
    server = Server(binary, page, work)
    failures = []
    first_frames = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    print("the page's files:")
    page_sizes(server.url, page)
    identity = "?portal=4242&name=Hana&token=ticket-4242"
    opened = []

    def new_browser(name):
        opened.append(browser.Browser(profile=os.path.join(work, "profile-" + name)))
        return opened[-1]

    def close(b):
        opened.remove(b)
        b.close()

    try:
        a = new_browser("a")
        try:
            first_frames.append(started(a, server.url + "/" + identity, "first visit"))
            a.pump(2)
            a.screenshot(os.path.join(out, "1-intro.png"))
            until_a_hero_is_built(a, out, check, "")
            play(a, out, [(LEVEL_UP, 4, "8-levelled"), (TUTORIAL_CONTINUE, 1.5, None),
                          (TUTORIAL_CONTINUE, 1.5, None), (TUTORIAL_CONTINUE, 1.5, "9-last-tutorial-step"),
                          (TUTORIAL_CONTINUE, 2, "10-fighting")])
            # The tutorial's end is saved at once: on the device, then the page's copy in IndexedDB.
            wait_for_saved_store(a)
            a.wait_for(lambda: logged(a, "saved data (server)"), 30, "the backend's copy")
            first_frames.append(started(a, None, "reload", reload=True))
            a.pump(6)
            a.screenshot(os.path.join(out, "11-reloaded.png"))
            check(hero_on_cell(a, out, "11-reloaded"), "after a reload the hero is still there")
            check(logged(a, "loaded data (server)"), "after a reload the save is read from the backend")

            # The same portal player in a browser that never saw the game: the save comes from the backend.
            b = new_browser("b")
            first_frames.append(started(b, server.url + "/" + identity, "second browser"))
            b.pump(6)
            b.screenshot(os.path.join(out, "12-second-browser.png"))
            check(hero_on_cell(b, out, "12-second-browser"), "a second browser finds the hero")
            close(b)

            # A portal guest is invited to log in on the portal, and may play without.
            g = new_browser("guest")
            started(g, server.url + "/?guest&lang=en", "guest, in English")
            g.pump(3)
            g.screenshot(os.path.join(out, "13-guest-en.png"))
            first_frames.append(started(g, server.url + "/?guest&lang=zh", "guest"))
            g.pump(3)
            g.screenshot(os.path.join(out, "13-guest.png"))
            g.click(*PLAY_AS_GUEST)
            g.pump(3)
            g.screenshot(os.path.join(out, "13-guest-intro.png"))
            until_a_hero_is_built(g, out, check, "guest-")
            check(logged(g, "playing as a portal guest"), "the guest chose to play as a guest")
            check(not logged(g, "successfully logged into playfab") and not logged(g, "failed to login"),
                  "a portal guest plays without a login")
            close(g)
        finally:
            server.stop()

        # The server stops; the page still comes from its address.
        down = PageOnlyServer(page, server.port)
        try:
            # (in Chinese this time: the same page and storage, the other language's texts)
            first_frames.append(started(a, server.url + "/" + identity + "&lang=zh", "reload without a backend"))
            a.wait_for(lambda: logged(a, "playing from the device copy"), 60, "the browser's copy")
            a.pump(4)
            a.screenshot(os.path.join(out, "14-offline-notice.png"))
            a.click(*NOTICE_OK)
            a.pump(2)
            a.screenshot(os.path.join(out, "15-offline-reloaded.png"))
            check(hero_on_cell(a, out, "15-offline-reloaded"), "a reload without a backend plays the browser's copy")

            d = new_browser("down")
            started(d, server.url + "/" + identity, "no backend and no copy")
            d.wait_for(lambda: logged(d, "failed to login"), 60, "the failed login")
            d.pump(3)
            d.screenshot(os.path.join(out, "16-no-backend.png"))
            check(not logged(d, "loaded data"), "without a backend or a copy the connection panel stays")
            close(d)
        finally:
            down.stop()

        # The server is back: the game still running in the first browser saves to it again.
        server = Server(binary, page, work, port=server.port)
        try:
            a.wait_for(lambda: logged(a, "saved data (server)"), 120, "a save reaching the backend again")
            check(logged(a, "the server's copy is not ahead of the game in play"),
                  "once the backend is back, the game's saves reach it again")
            a.screenshot(os.path.join(out, "17-back-online.png"))
        finally:
            server.stop()

    finally:
        for b in list(opened):  # the browsers of a scenario that stopped half-way
            close(b)

    print(f"first frame after {min(first_frames):.0f} to {max(first_frames):.0f} ms")
    print(f"screenshots in {out}")
    if failures:
        print("FAILED: " + "; ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
