#!/usr/bin/python3
"""A stand-in desktop screen saver for the end-to-end tests.

screen_saver_service.py LOG: owns org.freedesktop.ScreenSaver on the session
bus, prints "ready", and writes one line to LOG for each call: "Inhibit
APPLICATION|REASON COOKIE" and "UnInhibit COOKIE"."""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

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


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    if bus.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        print("not owned", flush=True)
        return 1
    service = StandIn(bus, sys.argv[1])  # noqa: F841 (kept alive while the loop runs)
    print("ready", flush=True)
    GLib.MainLoop().run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
