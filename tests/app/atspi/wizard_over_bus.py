#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the Wizard of the real program over the accessibility bus (AT-SPI), as testing tools,
magnifiers and on-screen keyboards do, with no screen reader running: presses "Wizard", then each
dialog's "Valider", and checks that each dialog shows within half a second of the one before
closing, and that the synthesis then shows every site's verdict.

Usage: wizard_over_bus.py PROGRAM
Runs PROGRAM on a private X server with a private session bus and the AT-SPI bus; everything it
starts, it ends by PID. Exits 1 naming each check that failed; needs Debian's xvfb, dbus-x11 (or
dbus-daemon), at-spi2-core and python3-pyatspi (for /usr/bin/python3).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# A dialog shows this soon after the one before closes, when nobody is being spoken to.
MAX_GAP_S = 0.5
# How long anything may take to appear at all before the test gives up on it.
PATIENCE_S = 20
POLL_S = 0.01
# A woman of 55 sees all five dialogs.
PATIENT = ["--name", "Anne Essai", "--sex", "female", "--age", "55"]
DIALOGS = 5
# Her sites, as the synthesis names their verdicts.
SITES = ["Epithéliomas", "Mélanomes", "Bouche & oropharynx", "Colo rectal", "Col utérus", "Sein"]


def need(tool, package):
    if not shutil.which(tool):
        sys.exit(f"missing {tool}: apt-get install {package}")


def start(command, env, **kwargs):
    return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, **kwargs)


def wait_for(predicate, patience=PATIENCE_S, what="something"):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        found = predicate()
        if found:
            return found
        time.sleep(POLL_S)
    raise TimeoutError(f"waited {patience} s for {what}")


def set_up_desktop(work):
    """A private X server and session bus with the accessibility bus enabled; no screen reader."""
    env = dict(os.environ)
    runtime = os.path.join(work, "xdg")
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(work, "home"))
    env.update(XDG_RUNTIME_DIR=runtime, HOME=os.path.join(work, "home"),
               XDG_CONFIG_HOME=os.path.join(work, "home", ".config"))
    processes = []
    read_end, write_end = os.pipe()
    processes.append(start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24",
                            "-nolisten", "tcp", "-noreset"], env, pass_fds=(write_end,),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    os.close(write_end)
    with os.fdopen(read_end) as display:
        env["DISPLAY"] = ":" + display.readline().strip()
    bus = os.path.join(runtime, "bus")
    processes.append(start(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={bus}"],
                           env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
    wait_for(lambda: os.path.exists(bus), what="the session bus")
    ask = ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus"]
    wait_for(lambda: subprocess.run(ask + ["org.a11y.Bus.GetAddress"], env=env,
                                    capture_output=True).returncode == 0,
             what="the accessibility bus")
    subprocess.run(ask + ["org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                          "string:IsEnabled", "variant:boolean:true"], env=env, check=True,
                   capture_output=True)
    return env, processes


def end(processes):
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    need("Xvfb", "xvfb")
    need("dbus-daemon", "dbus-x11")
    need("dbus-send", "dbus-x11")
    if not os.path.exists("/usr/share/dbus-1/services/org.a11y.Bus.service"):
        sys.exit("missing the accessibility bus: apt-get install at-spi2-core")
    with tempfile.TemporaryDirectory() as work:
        env, processes = set_up_desktop(work)
        try:
            env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_QPA_PLATFORM="xcb")
            zal = start([program, *PATIENT], env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
            processes.append(zal)
            # pyatspi finds the accessibility bus through the environment when it is imported.
            os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                   "XDG_RUNTIME_DIR", "HOME")})
            try:
                import pyatspi  # noqa: E402 (needs the environment above)
            except ImportError:
                sys.exit("missing pyatspi for /usr/bin/python3: apt-get install python3-pyatspi")
            return drive(pyatspi, zal)
        finally:
            end(processes)


def application(pyatspi, pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application leaving the bus meanwhile
            continue
    return None


def named(pyatspi, root, role, name):
    return pyatspi.findDescendant(
        root, lambda node: node is not None and node.getRole() == role and node.name == name)


def open_dialog(pyatspi, app, other_than=None):
    """The application's dialog on show, if any, other than the one named `other_than`: the
    dialogs of a run stay in the tree, hidden, until the run ends."""
    try:
        for window in app:
            if (window is not None and window.getRole() == pyatspi.ROLE_DIALOG
                    and window.name != other_than
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                return window
    except Exception:  # a dialog closing while it is read
        return None
    return None


def press(button):
    action = button.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("press", "Press", "click"):
            action.doAction(index)
            return
    action.doAction(0)


def drive(pyatspi, zal):
    failures = []
    app = wait_for(lambda: application(pyatspi, zal.pid), what="the program on the bus")
    wizard = wait_for(lambda: named(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Wizard"),
                      what='the "Wizard" button')
    press(wizard)
    # From the press: the dialog before closes on it, so the gap measured is never shorter.
    pressed = time.monotonic()
    titles = []
    for _ in range(DIALOGS):
        before = titles[-1] if titles else None
        dialog = wait_for(lambda: open_dialog(pyatspi, app, other_than=before),
                          what=f"the dialog after {before!r}")
        gap = time.monotonic() - pressed
        titles.append(dialog.name)
        print(f"{dialog.name}: shown {gap * 1000:.0f} ms after the one before closed")
        if gap > MAX_GAP_S:
            failures.append(f"{dialog.name!r} showed {gap:.2f} s after the one before closed")
        press(named(pyatspi, dialog, pyatspi.ROLE_PUSH_BUTTON, "Valider"))
        pressed = time.monotonic()
    time.sleep(2 * MAX_GAP_S)
    last = open_dialog(pyatspi, app)
    if last is not None:
        failures.append(f"a dialog after the last one: {last.name!r}")
    if len(set(titles)) != DIALOGS:
        failures.append(f"the dialogs shown were {titles}")
    # The synthesis shows a decided verdict for each of her sites: the run went to its end.
    texts = {node.name: node.queryText().getText(0, -1) for node in pyatspi.findAllDescendants(
        app, lambda node: node is not None and node.getRole() == pyatspi.ROLE_TEXT)}
    for site in SITES:
        verdict = texts.get(site, "")
        if not verdict.startswith(("Groupe à", "Non concern")):
            failures.append(f"the synthesis shows {verdict!r} for {site!r}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
