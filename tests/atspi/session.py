"""A desktop of the test's own for a screen reader's view of the tool: a D-Bus session bus
(the caller runs under dbus-run-session), an X server (Xvfb on a free display number), the
accessibility bus with its registry, and the tool's windows reached with pyatspi.

Everything started here is stopped by Session.close(), also when a check fails."""

import os
import select
import shutil
import subprocess
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Failure(Exception):
    """A check that did not hold, with what was looked for."""


def missing_tools():
    """What this run needs and the machine lacks, as words for the skip message."""
    missing = [tool for tool in ("Xvfb", "dbus-run-session", "dbus-send", "xdotool")
               if shutil.which(tool) is None]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER + " (at-spi2-core)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("pyatspi (python3-pyatspi)")
    return missing


class Session:
    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.display = self._start_x_server()
        os.environ["DISPLAY"] = self.display
        self._start("bus-launcher", [BUS_LAUNCHER, "--launch-immediately"])
        self._wait_for_accessibility_bus()

    def _log(self, name):
        return open(os.path.join(self.folder, name + ".log"), "wb")

    def _start(self, name, argv, env=None):
        process = subprocess.Popen(argv, stdout=self._log(name), stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, env=env)
        self.processes.append(process)
        return process

    def _start_x_server(self):
        # Xvfb picks a free display number itself and writes it once it takes connections.
        read, write = os.pipe()
        process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            stdout=self._log("xvfb"), stderr=subprocess.STDOUT, pass_fds=(write,))
        self.processes.append(process)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read], [], [], 1)
            if ready:
                chunk = os.read(read, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read)
        if not number.strip():
            raise Failure("Xvfb did not start (see xvfb.log)")
        return ":" + number.decode().strip()

    def _wait_for_accessibility_bus(self):
        # The launcher takes its name on the session bus once the accessibility bus runs.
        # Asked for the name's owner (not the bus's address, which would have the session bus
        # start a launcher of its own while this one is still starting).
        ask = ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
               "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
               "string:org.a11y.Bus"]
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if "boolean true" in subprocess.run(ask, capture_output=True, text=True).stdout:
                return
            time.sleep(0.2)
        raise Failure("the accessibility bus did not start (see bus-launcher.log)")

    def run_tool(self, name, argv):
        """Starts the tool with its accessibility bridge always on."""
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   QT_QPA_PLATFORM="xcb")
        return self._start(name, argv, env)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
