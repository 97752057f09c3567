#!/usr/bin/python3
"""A stand-in desktop screen saver for the end-to-end tests.

screen_saver_service.py LOG: owns org.freedesktop.ScreenSaver on the session
bus, prints "ready", and writes one line to LOG for each call: "Inhibit
APPLICATION|REASON COOKIE" and "UnInhibit COOKIE"."""
import sys

import dbus.service

from stand_in import serve

NAME = "org.freedesktop.ScreenSaver"


class StandIn(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.log = log
        self.last_cookie = 700

    def write(self, line):
        with open(self.log, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    @dbus.service.method(NAME, in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        self.last_cookie += 1
        self.write(f"Inhibit {application}|{reason} {self.last_cookie}")
        return self.last_cookie

    @dbus.service.method(NAME, in_signature="u")
    def UnInhibit(self, cookie):
        self.write(f"UnInhibit {int(cookie)}")


if __name__ == "__main__":
    sys.exit(serve(NAME, StandIn, __doc__))
