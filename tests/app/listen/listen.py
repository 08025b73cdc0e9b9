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


# Key echoes Orca says before what a key brings.
KEY_ECHO = r"^(left alt|left control|right|escape|return|page down) ?$"


def followed_by(after, expected):
    """What Orca says next after each utterance matching `after`, key echoes aside, matches
    `expected`."""
    def check(transcript):
        index = find(transcript, after)
        if index is None:
            return f"not heard: {after!r}"
        while index is not None:
            following = find(transcript, r"^(?!" + KEY_ECHO[1:] + r")", index + 1)
            if following is None:
                return f"nothing heard after {transcript.events[index][2]!r}"
            text = transcript.events[following][2]
            if not re.search(expected, text):
                return f"after {transcript.events[index][2]!r} came {text!r}, not {expected!r}"
            index = find(transcript, after, following)
        return None
    return check


# The window opens with the focus on the tab row; Tab leads through the synthesis page (its
# seven mirrors, the date, the name, the sex, the age) to "Wizard".
TO_SEX = ["Tab"] * 10
TO_AGE = TO_SEX + ["Tab"]
WOMAN_OF_52 = TO_SEX + ["Down", "Tab", "ctrl+a", "type:52", "Tab"]
# The menu "Options" opened by Alt+O: Orca names the menu or its first entry.
MENU_OPENED = r"^(Options|Presse-papier)\.$"
# A dialog's verdicts are spoken while the next dialog waits: a key would cut them short.
HEAR_OUT = "sleep:16"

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
    # A woman of 52 answers the five dialogs of the Wizard by Return ("Valider"): each dialog's
    # verdicts are heard whole once it has closed, before the next dialog; then the summary.
    "wizard_verdicts": {
        "keys": WOMAN_OF_52 + ["Return", "sleep:2"] + ["Return", HEAR_OUT] * 4
        + ["Return", "sleep:30"],
        "checks": [
            heard_in_order(r"^Wizard push button", r"^notification Epithéliomas : .*Mélanomes : ",
                           r"^notification Cancer de la bouche et Oropharynx : ",
                           r"^notification Cancer Colo-Rectal : ",
                           r"^notification Cancer Col utérin : ",
                           r"^notification Cancer Sein : .*Synthèse\. Epithéliomas : "),
            heard_whole(r"^notification Epithéliomas : ", before=r"dialog\.$"),
            heard_whole(r"^notification Cancer de la bouche", before=r"dialog\.$"),
            heard_whole(r"^notification Cancer Colo-Rectal : ", before=r"dialog\.$"),
            heard_whole(r"^notification Cancer Col utérin : ", before=r"dialog\.$"),
            heard_whole(r"^notification Cancer Sein : "),
        ],
    },
    # A man of 60 validates the mouth page with tobacco and alcohol unanswered, resets it, copies
    # the report, saves the compte rendu and the FHIR file at the names offered, and resets all.
    "outcomes": {
        "keys": TO_AGE + ["ctrl+a", "type:60"] + ["ctrl+Tab"] * 4
        + ["ctrl+Return", "ctrl+Delete", "alt+o", "Return", "sleep:1"]
        + ["alt+o", "Down", "Down", "Return", "sleep:3", "Return", "sleep:3"]
        + ["alt+o", "Down", "Down", "Down", "Return", "sleep:3", "Return", "sleep:3"]
        + ["ctrl+shift+Tab"] * 4 + ["ctrl+Delete"],
        "checks": [
            heard_in_order(r"^notification Bouche et OroPharynx\. Groupe à risque",
                           r"^notification Aucun groupe à risque décidé\. "
                           r"Réponse manquante : Tabac, Alcool",
                           r"^notification Cancer de la bouche et Oropharynx : remise à zéro\. "
                           r"Groupe à risque : A déterminer",
                           r"^notification Compte rendu copié dans le presse-papier",
                           r"^notification Fichier enregistré : compte-rendu .*\.pdf",
                           r"^notification Fichier enregistré : compte-rendu .*\.json",
                           r"^notification Toutes les pages remises à zéro"),
            heard_whole(r"^notification Fichier enregistré"),
        ],
    },
    # The age field: a number above the bounds, a letter, an emptied field, a number below.
    "age": {
        "keys": TO_AGE + ["ctrl+a", "type:200", "sleep:1", "type:x", "sleep:1",
                          "ctrl+a", "BackSpace", "shift+Tab", "Tab", "type:7", "Tab"],
        "checks": [
            heard_in_order(r"^notification Age \(ans\) : 200 hors des limites \(18 à 120\), "
                           r"120 retenu",
                           r"^notification « x » refusé : chiffres seulement\. Age \(ans\) : 120",
                           r"^Age \(ans\) spin button\.$", r"^vide\.$",
                           r"^notification Age \(ans\) : 7 hors des limites \(18 à 120\), "
                           r"18 retenu"),
            not_heard(r"0\.0"),
        ],
    },
    # The help read as a document: F1 opens it at its top; Down and Page Down move its caret and
    # each line is heard alone, never the whole text at once; Escape closes it.
    "help": {
        "keys": ["F1", "sleep:2", "Down", "Down", "Next", "ctrl+Home", "Escape"],
        "checks": [
            heard_in_order(r"^Aide - ZAL dialog",
                           r"^ZAL place un patient, localisation par localisation, dans un groupe "
                           r"à risque de dépistage$",
                           r"^des cancers et affiche la stratégie de dépistage que ses règles "
                           r"associent à ce groupe\.$",
                           r"^page down", r"^\S", r"^escape", r"Zal 1\.9\.0 frame"),
            not_heard(r"Sept localisations sont traitées.*Un seul patient"),
        ],
    },
    # The menu entries say their keys.
    "menu_entry_keys": {
        "keys": ["alt+o", "Down", "Escape", "Escape", "sleep:1", "alt+question", "Escape",
                 "Escape"],
        "checks": [heard_in_order(r"^Imprimer Ctrl\+P\.$", r"^Aide F1\.$")],
    },
    # Moving through the menus: the menu opened again after an entry chose is heard, and Right
    # from "Options" leads to "?", never to the control behind the menus.
    "menu_moves": {
        "keys": ["alt+o", "Return", "sleep:1", "alt+o", "sleep:1", "Escape", "sleep:1",
                 "F10", "Right", "sleep:1", "Escape", "Escape"],
        "checks": [
            heard_in_order(r"^notification Compte rendu copié", r"^Presse-papier\.$",
                           r"^Options\.$", r"^(\?|Aide)"),
            followed_by(r"^notification Compte rendu copié", r"^Presse-papier\.$"),
            followed_by(r"^Options\.$", r"^(\?|Aide)"),
        ],
    },
    # Ctrl+Home, Ctrl held as a hand holds it, brings the help's first line, heard whole.
    "help_top": {
        "keys": ["F1", "sleep:2", "Down", "Down", "Next", "down:ctrl", "Home", "up:ctrl",
                 "Escape"],
        "checks": [heard_in_order(r"^page down", r"^ZAL : présentation ?$")],
    },
    # The first site page entered says its keys after its risk group; the next one does not.
    "page_keys": {
        "keys": ["sleep:2", "ctrl+Tab", "sleep:8", "ctrl+Tab", "sleep:2"],
        "checks": [
            heard_in_order(r"^notification Prostate\. Groupe à risque : [^.]*\. "
                           r"Ctrl\+Entrée : Valider\. Ctrl\+Suppr : remise à zéro de la page\.",
                           r"^notification Epithéliomas\. Groupe à risque : [^.]*\.?$"),
        ],
    },
    # The save dialog's file name is read whole.
    "save_name": {
        "keys": ["alt+o", "Down", "Down", "Return", "sleep:4", "Escape", "sleep:1"],
        "checks": [
            heard_in_order(r"^File name: text", r"^compte-rendu \d{4}-\d\d-\d\d\.pdf selected\.$"),
            not_heard(r"\.pd selected"),
        ],
    },
    # Alt+O pressed while the skin dialog's verdicts are said ends the pause and opens the menu
    # "Options"; the next dialog waits while the menu is open and shows once Escape has closed it.
    "menu_during_pause": {
        "keys": TO_AGE + ["Tab", "Return", "sleep:2", "Return", "sleep:2", "alt+o", "sleep:2",
                          "Escape", "sleep:3", "Return", "sleep:20"],
        "checks": [
            heard_in_order(r"^Wizard push button", r"^ZAL - Peau dialog\.$",
                           r"^notification Epithéliomas : ", MENU_OPENED,
                           r"^COLO-RECTAL dialog\.$", r"^notification Cancer Colo-Rectal : "),
            followed_by(r"^notification Epithéliomas : ", MENU_OPENED),
        ],
    },
    # Started by the practice's software with a patient file, the window says whose assessment
    # it is, as its header shows it, once it has the focus, heard whole.
    "patient": {
        "options": ["--orca-first"],
        "args": ["--patient", "{patient.json}"],
        "files": {"patient.json": '{"resourceType":"Patient","name":[{"family":"Lefèvre",'
                                  '"given":["Anne"]}],"gender":"female","birthDate":"1974-06-30"}'},
        "keys": ["sleep:6"],
        "checks": [
            heard_in_order(r"^notification Patient : Anne Lefèvre\. Femme\. Age : \d+ ans\.?$"),
            heard_whole(r"^notification Patient : "),
        ],
    },
    # The keys she can find: Ctrl+Suppr on the synthesis page resets all; Return on the focused
    # "Wizard" opens the first dialog.
    "keys": {
        "keys": TO_AGE + ["Tab", "ctrl+Delete", "sleep:1", "Return", "sleep:2"],
        "checks": [
            heard_in_order(r"^Wizard push button",
                           r"^notification Toutes les pages remises à zéro",
                           r"^ZAL - Peau dialog\.$"),
        ],
    },
}


def run(program, journey):
    with tempfile.TemporaryDirectory() as work:
        debug_log = os.path.join(work, "orca.debug")
        command = [os.path.join(HERE, "screenreader.sh"), "--debug-log", debug_log]
        command += journey.get("options", [])
        files = {}
        for name, text in journey.get("files", {}).items():
            files[name] = os.path.join(work, name)
            with open(files[name], "w", encoding="utf-8") as file:
                file.write(text)
        arguments = []
        for argument in journey.get("args", []):
            for name, path in files.items():
                argument = argument.replace("{" + name + "}", path)
            arguments.append(argument)
        command += [program, *arguments, "--", *journey["keys"]]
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
