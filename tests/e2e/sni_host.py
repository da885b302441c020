#!/usr/bin/env python3
"""A minimal notification area on the session bus, as KDE Plasma and GNOME's AppIndicator
extension provide it: the StatusNotifierWatcher, with a host that shows the items.

  sni_host.py watch              owns the watcher; prints "watching", then for every item
                                 that registers: item <service> pid=<pid> tooltip=<title>
  sni_host.py activate ITEM X Y  a left click on the item's icon at X,Y
  sni_host.py menu ITEM X Y      a right click: the item's context-menu request
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"

# dbus-python leaves properties out of its own introspection; clients look for them there.
INTROSPECTION = """<node>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg type="s" direction="in"/><arg type="a{sv}" direction="out"/>
    </method>
  </interface>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>"""


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, WATCHER_PATH)
        self.bus = bus
        self.items = []
        bus.add_signal_receiver(self.owner_changed, "NameOwnerChanged", dbus.BUS_DAEMON_IFACE)

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender):
        # Some items give only their object path on the calling connection.
        name = sender if service.startswith("/") else service
        if name not in self.items:
            self.items.append(name)
            self.StatusNotifierItemRegistered(name)
            GLib.idle_add(self.show_item, name)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER)
    def StatusNotifierHostRegistered(self):
        pass

    def show_item(self, name):
        # What a panel reads to draw the icon and its tip. Never blocking: the item's program
        # may be calling us at the same moment.
        def failed(error):
            print(f"failed {name} {error}", flush=True)

        def with_pid(pid):
            item = self.bus.get_object(name, ITEM_PATH, introspect=False)
            item.Get(ITEM, "ToolTip", dbus_interface=dbus.PROPERTIES_IFACE,
                     reply_handler=lambda tip: print(f"item {name} pid={int(pid)} tooltip={tip[2]}",
                                                     flush=True),
                     error_handler=failed)

        daemon = self.bus.get_object(dbus.BUS_DAEMON_NAME, dbus.BUS_DAEMON_PATH, introspect=False)
        daemon.GetConnectionUnixProcessID(name, dbus_interface=dbus.BUS_DAEMON_IFACE,
                                          reply_handler=with_pid, error_handler=failed)
        return False

    def owner_changed(self, name, old, new):
        if not new and name in self.items:
            self.items.remove(name)
            self.StatusNotifierItemUnregistered(name)


def main(argv):
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    if argv[1:2] == ["watch"]:
        watcher = Watcher(bus)
        name = dbus.service.BusName(WATCHER, bus, do_not_queue=True)
        print("watching", flush=True)
        GLib.MainLoop().run()
        del watcher, name
    elif len(argv) == 5 and argv[1] in ("activate", "menu"):
        method = "Activate" if argv[1] == "activate" else "ContextMenu"
        item = dbus.Interface(bus.get_object(argv[2], ITEM_PATH), ITEM)
        item.get_dbus_method(method)(dbus.Int32(int(argv[3])), dbus.Int32(int(argv[4])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
