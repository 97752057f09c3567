#!/usr/bin/python3
"""Plays the other side of Tracktide's one-instance link on the session bus.

bus_client.py squat: owns org.tracktide.Tracktide, prints "owned", then
stops itself (SIGSTOP) like a hung earlier start: the name stays held and
no call to it is ever answered. End it with SIGKILL.

bus_client.py open-nuls BYTES [PATH]: calls Open with BYTES NUL bytes
(followed by PATH when given) and prints "answered SECONDS" or
"refused SECONDS NAME: MESSAGE"."""
import os
import signal
import sys
import time

import dbus

NAME = "org.tracktide.Tracktide"


def squat():
    bus = dbus.SessionBus()
    got = bus.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    if got != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        print("not owned", flush=True)
        return 1
    print("owned", flush=True)
    os.kill(os.getpid(), signal.SIGSTOP)
    return 0


def open_nuls(size, path):
    bus = dbus.SessionBus()
    link = bus.get_object(NAME, "/org/tracktide/Tracktide", introspect=False)
    data = b"\0" * size + path.encode()
    start = time.monotonic()
    try:
        link.Open(dbus.ByteArray(data), dbus.ByteArray(b"/"), dbus_interface=NAME, signature="ayay", timeout=30)
    except dbus.DBusException as e:
        print(f"refused {time.monotonic() - start:.2f} {e.get_dbus_name()}: {e.get_dbus_message()}")
        return 0
    print(f"answered {time.monotonic() - start:.2f}")
    return 0


def main():
    if sys.argv[1:2] == ["squat"]:
        return squat()
    if sys.argv[1:2] == ["open-nuls"]:
        return open_nuls(int(sys.argv[2]), sys.argv[3] if len(sys.argv) > 3 else "")
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
