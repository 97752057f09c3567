#!/usr/bin/python3
"""A stand-in desktop notification service for the end-to-end tests.

notification_service.py LOG: owns org.freedesktop.Notifications on the
session bus, prints "ready", and writes one JSON line to LOG for each Notify
call (replaces_id, app_name, summary, body, hints), answering it as a
notification server does: the id it was asked to replace, else a new one."""
import json
import sys

import dbus.service

from stand_in import serve

NAME = "org.freedesktop.Notifications"


class StandIn(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.last_id = 40

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        with open(self.log, "a", encoding="utf-8") as log:
            log.write(json.dumps({"replaces_id": int(replaces_id), "app_name": str(app_name),
                                  "summary": str(summary), "body": str(body),
                                  "hints": {str(k): str(v) for k, v in hints.items()}}) + "\n")
        if replaces_id == 0:
            self.last_id += 1
            return self.last_id
        return replaces_id

    @dbus.service.method(NAME, out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup", "icon-static"]

    @dbus.service.method(NAME, out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "Tracktide tests", "1", "1.2")


if __name__ == "__main__":
    sys.exit(serve(NAME, StandIn, __doc__))
