#!/usr/bin/python3
# A stand-in for the desktop portal's file chooser on a private session bus.
# Usage: fake_portal.py RECORD_FILE ANSWER
#   ANSWER: a URI to choose, "cancel", or "vanish" (leave the bus unanswered).
# Every call is appended to RECORD_FILE as one JSON line.
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

record_path, answer = sys.argv[1], sys.argv[2]
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
loop = GLib.MainLoop()


def plain(value):
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.UInt16, dbus.Int32, dbus.UInt32, dbus.Int64, dbus.UInt64)):
        return int(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, dbus.Signature)):
        return str(value)
    return value


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def request(self, method, parent, title, options, sender):
        token = str(options.get("handle_token", "t"))
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)
        with open(record_path, "a") as out:
            out.write(json.dumps({"method": method, "parent": str(parent), "title": str(title),
                                  "options": plain(options), "handle": path}, ensure_ascii=False) + "\n")
        req = Request(bus, path)

        def respond():
            if answer == "vanish":
                loop.quit()
            elif answer == "cancel":
                req.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
            else:
                results = dbus.Dictionary({
                    "current_filter": dbus.Struct(("JSON", dbus.Array([(dbus.UInt32(0), "*.json")], signature="(us)")),
                                                  signature="sa(us)"),
                    "uris": dbus.Array([answer], signature="s"),
                }, signature="sv")
                req.Response(dbus.UInt32(0), results)
            return False

        GLib.timeout_add(30, respond)
        return dbus.ObjectPath(path)

    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def OpenFile(self, parent, title, options, sender=None):
        return self.request("OpenFile", parent, title, options, sender)

    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def SaveFile(self, parent, title, options, sender=None):
        return self.request("SaveFile", parent, title, options, sender)


name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
Portal(bus, "/org/freedesktop/portal/desktop")
print("ready", flush=True)
loop.run()
