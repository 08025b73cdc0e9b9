#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens to ZAL through the Orca screen reader: types a journey's keys into the real program
(screenreader.sh: a private X server with a window manager, the AT-SPI bus and Orca) and checks
what Orca said, and when, from Orca's own debug log.

Usage: listen.py PROGRAM JOURNEY   (JOURNEY: one of the names below, or "list")
Prints the transcript; exits 1 naming each check that failed.
"""

import os
import re
import subprocess
import sys
import tempfile
from datetime import datetime

HERE = os.path.dirname(os.path.abspath(__file__))

# At Orca's default rate a French text takes at least this long per character to say: an
# utterance followed by another one (or an interruption) sooner than that was cut off.
SECONDS_PER_CHARACTER = 0.055


class Transcript:
    """What Orca said, in order, each utterance with its time and whether it was cut short."""

    SPEECH = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)' ?\{")
    INTERRUPT = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - .*Interrupting presentation")

    def __init__(self, debug_log):
        self.events = []  # (seconds, kind, text)
        with open(debug_log, encoding="utf-8", errors="replace") as log:
            for line in log:
                speech = self.SPEECH.match(line)
                if speech:
                    text = speech.group(2).rstrip("'")
                    if text != "Screen reader on.":
                        self.events.append((self.seconds(speech.group(1)), "speech", text))
                    continue
                interrupt = self.INTERRUPT.match(line)
                if interrupt:
                    self.events.append((self.seconds(interrupt.group(1)), "interrupt", ""))

    @staticmethod
    def seconds(stamp):
        moment = datetime.strptime(stamp, "%H:%M:%S.%f")
        return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6

    def lines(self):
        return [text for _, kind, text in self.events if kind == "speech"]

    def time_left(self, index):
        """Seconds from utterance `index` to whatever stopped it (None: nothing did)."""
        start = self.events[index][0]
        for moment, _, _ in self.events[index + 1:]:
            if moment > start:
                return moment - start
        return None


def find(transcript, pattern, start=0):
    """Index into transcript.events of the first utterance at or after `start` matching."""
    for index in range(start, len(transcript.events)):
        moment, kind, text = transcript.events[index]
        if kind == "speech" and re.search(pattern, text):
            return index
    return None


def heard_in_order(*patterns):
    def check(transcript):
        at = 0
        for pattern in patterns:
            found = find(transcript, pattern, at)
            if found is None:
                return f"not heard (in this order): {pattern!r}"
            at = found + 1
        return None
    return check


def not_heard(pattern):
    def check(transcript):
        found = find(transcript, pattern)
        if found is not None:
            return f"heard, and should not be: {transcript.events[found][2]!r}"
        return None
    return check


def heard_whole(pattern, before=None):
    """Each utterance matching `pattern` goes on long enough to be said whole; with `before`,
    it comes before the next utterance matching `before`."""
    def check(transcript):
        index = find(transcript, pattern)
        if index is None:
            return f"not heard: {pattern!r}"
        while index is not None:
            text = transcript.events[index][2]
            needed = len(text) * SECONDS_PER_CHARACTER
            left = transcript.time_left(index)
            if left is not None and left < needed:
                return (f"cut off after {left * 1000:.0f} ms (needs {needed * 1000:.0f} ms): "
                        f"{text!r}")
            if before and find(transcript, before, index + 1) is None:
                return f"{text!r} is not followed by {before!r}"
            index = find(transcript, pattern, index + 1)
        return None
    return check


# A woman of 52: the synthesis page opens with the focus on the first mirror; Tab leads through
# the mirrors to the header (date, name, sex, age) and "Wizard".
TO_SEX = ["Tab"] * 6 + ["Tab", "Tab"]

JOURNEYS = {
    # Entering a page by Ctrl+Tab and Ctrl+Shift+Tab names it, then its risk group.
    "page_named": {
        "keys": ["ctrl+Tab", "ctrl+Tab", "ctrl+shift+Tab", "ctrl+shift+Tab"],
        "checks": [
            heard_in_order(r"^notification Prostate\. Groupe à risque", r"^notification Epithéliomas\. Groupe à risque",
                           r"^notification Prostate\. Groupe à risque", r"^notification Synthèse"),
            not_heard(r"Groupe à risque : Groupe à"),
        ],
    },
}


def run(program, journey):
    with tempfile.TemporaryDirectory() as work:
        debug_log = os.path.join(work, "orca.debug")
        command = [os.path.join(HERE, "screenreader.sh"), "--debug-log", debug_log]
        command += journey.get("options", [])
        command += [program, "--", *journey["keys"]]
        tool = subprocess.run(command, capture_output=True, text=True)
        if tool.returncode == 2:  # a tool is missing: the message names its package
            print(tool.stdout + tool.stderr)
            sys.exit(1)
        if not os.path.exists(debug_log):
            print(tool.stdout + tool.stderr)
            sys.exit("Orca wrote no debug log")
        return Transcript(debug_log), tool.stdout


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, name = sys.argv[1], sys.argv[2]
    if name == "list":
        print("\n".join(JOURNEYS))
        return 0
    journey = JOURNEYS[name]
    transcript, printed = run(program, journey)
    print("\n".join(transcript.lines()))
    clipboard = [line for line in printed.splitlines() if line.startswith("CLIPBOARD: ")]
    failures = [failure for check in journey["checks"]
                if (failure := check(transcript) if not getattr(check, "clipboard", False)
                    else check(clipboard))]
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
