"""A headless Chromium driven through its DevTools protocol: pages, clicks, screenshots, the
console. Only Debian's chromium and python3-websocket; no downloads."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class Browser:
    def __init__(self, profile=None, width=1280, height=720):
        self.profile = profile or tempfile.mkdtemp(prefix="hr-chromium-")
        self.width, self.height = width, height
        chromium = shutil.which("chromium") or "/usr/bin/chromium"
        # Chromium's own log goes to a file: a pipe nobody reads would stall it once full.
        os.makedirs(self.profile, exist_ok=True)
        self.log_path = os.path.join(self.profile, "chromium.log")
        self.proc = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--disable-gpu-sandbox",
             "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--no-first-run", "--no-default-browser-check", "--disable-extensions",
             "--disable-dev-shm-usage",  # containers often have a small /dev/shm
             "--autoplay-policy=no-user-gesture-required", "--mute-audio",
             f"--user-data-dir={self.profile}", f"--window-size={width},{height}",
             "--remote-debugging-port=0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=open(self.log_path, "w"))
        port = self._debugging_port()
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def _debugging_port(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    text = f.read().split()
                if text:
                    return int(text[0])
            time.sleep(0.1)
        with open(self.log_path) as log:
            raise RuntimeError("chromium did not start:\n" + log.read()[-2000:])

    def _event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif message.get("method") == "Runtime.exceptionThrown":
            self.console.append("EXCEPTION " + json.dumps(message["params"]["exceptionDetails"])[:500])

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def pump(self, seconds):
        """Lets the page run, collecting console lines."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.evaluate_while_loading("0")
            time.sleep(0.05)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def evaluate_while_loading(self, expression):
        """The same, but None while the page is being replaced (a reload, a navigation)."""
        try:
            return self.evaluate(expression)
        except RuntimeError as error:
            if "navigated or closed" in str(error) or "context" in str(error):
                return None
            raise

    def navigate(self, url):
        self.console.clear()
        self.call("Page.navigate", url=url)

    def reload(self):
        self.console.clear()
        self.call("Page.reload", ignoreCache=True)

    def wait_for(self, predicate, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if predicate():
                return
            self.pump(0.2)
        raise TimeoutError(f"waited {timeout}s for {what}; console:\n  " + "\n  ".join(self.console[-40:]))

    def wait_for_console(self, text, timeout):
        self.wait_for(lambda: any(text in line for line in self.console), timeout, repr(text))

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      buttons=0 if kind == "mouseReleased" else 1, clickCount=1)
            time.sleep(0.05)

    def screenshot(self, path, clip=None):
        """The page as a PNG; `clip` (x, y, width, height) takes only that box."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        data = self.call("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
