#!/usr/bin/env python3
"""Fails when a translation is not complete.

    translations_check.py LUPDATE SOURCE_DIR TS_FILE...

Copies of the .ts files are refreshed from the sources with lupdate, as
`cmake --build build --target update_translations` does, but keeping what
the sources no longer hold, so that both show: a text the sources show that a
.ts file lacks or has not translated (unfinished), a translation of a text the
sources no longer show (obsolete), and a translation that drops or adds a
%1-style placeholder. The .ts files themselves are left as they are.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

SOURCE_FOLDERS = ["core", "lifecycle", "playback", "ui", "app"]


def placeholders(text):
    return sorted(set(re.findall(r"%L?\d", text or "")))


def problems_of(ts_file, shown_name):
    problems = []
    for context in ET.parse(ts_file).getroot().iter("context"):
        context_name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f"{shown_name}: {context_name}: \"{source}\""
            kind = translation.get("type") if translation is not None else "missing"
            if kind in ("vanished", "obsolete"):
                problems.append(f"{where} is obsolete: the sources no longer show it (run update_translations)")
                continue
            if kind == "unfinished" or translation is None:
                problems.append(f"{where} is unfinished")
                continue
            forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
            if any(not form.strip() for form in forms):
                problems.append(f"{where} has an empty translation")
            for form in forms:
                if placeholders(form) != placeholders(source):
                    problems.append(f"{where}: \"{form}\" holds {placeholders(form)}, the source {placeholders(source)}")
    return problems


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, source_dir, ts_files = sys.argv[1], Path(sys.argv[2]), [Path(p) for p in sys.argv[3:]]
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        copies = []
        for ts_file in ts_files:
            copy = Path(scratch) / ts_file.name
            shutil.copyfile(ts_file, copy)
            copies.append(copy)
        run = subprocess.run([lupdate, "-locations", "none", "-I", str(source_dir)]
                             + [str(source_dir / folder) for folder in SOURCE_FOLDERS]
                             + ["-ts"] + [str(c) for c in copies], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr, file=sys.stderr)
            return 1
        for ts_file, copy in zip(ts_files, copies):
            problems += problems_of(copy, ts_file.name)
    for problem in problems:
        print(problem)
    print(f"{len(ts_files)} translations checked, {len(problems)} problems")
    return 1 if problems or not ts_files else 0


if __name__ == "__main__":
    sys.exit(main())
