"""What the end-to-end tests' stand-in D-Bus services share: owning a name
on the session bus and serving until killed."""
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib


def serve(name, make_service, usage):
    """Owns `name`, builds the service with make_service(bus, LOG) from the one
    argument, prints "ready" and runs; returns the exit status."""
    if len(sys.argv) != 2:
        print(usage, file=sys.stderr)
        return 2
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    if bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        print("not owned", flush=True)
        return 1
    service = make_service(bus, sys.argv[1])  # noqa: F841 (kept alive while the loop runs)
    print("ready", flush=True)
    GLib.MainLoop().run()
    return 0
