#!/usr/bin/python3
# A UPnP AV control point over GUPnP (python3-gi) for the DLNA tests. It stops by itself after
# the time given. Commands:
#   renderer IFACE NAME_PREFIX SECONDS  - finds the renderer, drives it (a play at speed 2 with
#                                         nothing open first), prints what it read
#   browse IFACE SERVER_NAME PATH SECONDS - prints the titles of a folder (Browse "+dc:title")
#   position IFACE RENDERER_NAME AT_LEAST SECONDS - waits until the renderer plays from AT_LEAST
#                                         seconds on, prints its TrackURI, state and position
#   volume IFACE NAME_PREFIX SECONDS     - finds a renderer, prints where and its GetVolume
#   server IFACE FOLDER SECONDS          - a media server of the files of FOLDER (server.py)
#   pictures IFACE NAME_PREFIX URI URI SECONDS - makes the renderer show the JPEG at the first URI,
#                                         then the second while the first is shown, then stop
#   play IFACE NAME_PREFIX URI SECONDS   - makes the renderer play the video at URI: play, pause,
#                                         play, seek to 1:00 (waiting for the position to get
#                                         there), play at speed 2, stop twice; prints each answer
#                                         and the states and position it waited for
import sys

import gi

gi.require_version("GUPnP", "1.6")
gi.require_version("GSSDP", "1.6")
from gi.repository import GLib, GObject, GSSDP, GUPnP  # noqa: E402


def value(gtype, v):
    g = GObject.Value()
    g.init(gtype)
    g.set_value(v)
    return g


def call(proxy, name, inputs, outputs):
    """Runs an action: (error text or None, dict of outputs)."""
    names = [n for n, _, _ in inputs]
    values = [value(t, v) for _, t, v in inputs]
    action = GUPnP.ServiceProxyAction.new_from_list(name, names, values)
    try:
        proxy.call_action(action, None)
        if not outputs:
            action.get_result_list([], [])
            return None, {}
        ok, got = action.get_result_list([n for n, _ in outputs], [t for _, t in outputs])
        return None, dict(zip([n for n, _ in outputs], got))
    except GLib.Error as e:
        return "%d %s" % (e.code, e.message), {}


def find(iface, target, match, seconds):
    context = GUPnP.Context.new_full(iface, None, 0, GSSDP.UDAVersion.VERSION_1_0)
    point = GUPnP.ControlPoint.new(context, target)
    loop = GLib.MainLoop()
    found = []

    def available(_, proxy):
        if not found and match(proxy):
            found.append(proxy)
            loop.quit()

    point.connect("device-proxy-available", available)
    point.set_active(True)
    GLib.timeout_add_seconds(seconds, loop.quit)
    loop.run()
    return context, point, (found[0] if found else None)


def found(iface, kind, name_matches, seconds):
    """The device of the kind (MediaRenderer, MediaServer) whose friendly name matches, with
    the context and control point that keep it; prints that there is none."""
    context, point, device = find(iface, "urn:schemas-upnp-org:device:%s:1" % kind,
                                  lambda p: name_matches(p.get_friendly_name() or ""), seconds)
    if device is None:
        print("%s: none" % ("renderer" if kind == "MediaRenderer" else "server"))
    return context, point, device


def set_uri(avt, uri, title="Clip", upnp_class="object.item.videoItem", mime="video/mp4"):
    """SetAVTransportURI of an item (an MP4 video "Clip" unless said) at uri; prints the answer."""
    didl = ('<DIDL-Lite xmlns="urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/" xmlns:dc="http://purl.org/dc/elements/1.1/" '
            'xmlns:upnp="urn:schemas-upnp-org:metadata-1-0/upnp/"><item id="1" parentID="0" restricted="1">'
            '<dc:title>' + title + '</dc:title><upnp:class>' + upnp_class + '</upnp:class>'
            '<res protocolInfo="http-get:*:' + mime + ':*">' + uri + '</res></item></DIDL-Lite>')
    error, _ = call(avt, "SetAVTransportURI", [("InstanceID", GObject.TYPE_UINT, 0), ("CurrentURI", GObject.TYPE_STRING, uri),
                                               ("CurrentURIMetaData", GObject.TYPE_STRING, didl)], [])
    print("SetAVTransportURI: %s" % (error or "ok"))


def renderer(iface, prefix, seconds):
    context, point, device = found(iface, "MediaRenderer", lambda n: n.startswith(prefix), seconds)
    if device is None:
        return 1
    print("friendlyName: %s" % device.get_friendly_name())
    print("UDN: %s" % device.get_udn())
    print("location: %s" % device.get_location())
    cms = device.get_service("urn:schemas-upnp-org:service:ConnectionManager")
    rcs = device.get_service("urn:schemas-upnp-org:service:RenderingControl")
    avt = device.get_service("urn:schemas-upnp-org:service:AVTransport")
    error, out = call(cms, "GetProtocolInfo", [], [("Source", GObject.TYPE_STRING), ("Sink", GObject.TYPE_STRING)])
    print("Sink: %s" % (error or out["Sink"]))
    changes = []
    loop = GLib.MainLoop()

    def notified(_proxy, _variable, v, *rest):
        changes.append(v)
        if "val=\"30\"" in str(v):
            loop.quit()

    try:
        rcs.add_notify("LastChange", GObject.TYPE_STRING, notified)
        rcs.set_subscribed(True)
        # The subscription is answered before the change is made.
        GLib.timeout_add(1500, loop.quit)
        loop.run()
    except Exception as e:  # noqa: BLE001
        print("subscription: %s" % e)
    master = [("InstanceID", GObject.TYPE_UINT, 0), ("Channel", GObject.TYPE_STRING, "Master")]
    error, _ = call(rcs, "SetVolume", master + [("DesiredVolume", GObject.TYPE_UINT, 30)], [])
    print("SetVolume 30: %s" % (error or "ok"))
    GLib.timeout_add_seconds(min(seconds, 10), loop.quit)
    loop.run()
    print("LastChange heard: %s" % ("yes" if any("val=\"30\"" in str(c) for c in changes) else "no"))
    error, out = call(rcs, "GetVolume", master, [("CurrentVolume", GObject.TYPE_UINT)])
    print("GetVolume: %s" % (error or out["CurrentVolume"]))
    error, _ = call(rcs, "SetVolume", master + [("DesiredVolume", GObject.TYPE_UINT, 101)], [])
    print("SetVolume 101: %s" % (("refused " + error) if error else "accepted"))
    error, _ = call(rcs, "SetMute", master + [("DesiredMute", GObject.TYPE_BOOLEAN, True)], [])
    print("SetMute: %s" % (error or "ok"))
    instance = [("InstanceID", GObject.TYPE_UINT, 0)]
    set_uri(avt, "http://127.0.0.1:9/clip.mp4")
    error, _ = call(avt, "Play", instance + [("Speed", GObject.TYPE_STRING, "2")], [])
    print("Play 2 unopened: %s" % (("refused " + error) if error else "accepted"))
    print("Play 2 unopened then: %s" % transport_state(avt))
    error, _ = call(avt, "Play", instance + [("Speed", GObject.TYPE_STRING, "1")], [])
    print("Play: %s" % (error or "ok"))
    status = "?"
    for _ in range(seconds * 10):
        error, out = call(avt, "GetTransportInfo", instance, [("CurrentTransportState", GObject.TYPE_STRING),
                                                              ("CurrentTransportStatus", GObject.TYPE_STRING)])
        status = error or out["CurrentTransportStatus"]
        if status == "ERROR_OCCURRED":
            break
        GLib.usleep(100000)
    print("TransportStatus: %s" % status)
    error, _ = call(avt, "Stop", instance, [])
    print("Stop: %s" % (error or "ok"))
    return 0


def transport_state(avt):
    instance = [("InstanceID", GObject.TYPE_UINT, 0)]
    error, out = call(avt, "GetTransportInfo", instance, [("CurrentTransportState", GObject.TYPE_STRING),
                                                          ("CurrentTransportStatus", GObject.TYPE_STRING)])
    return error or ("%s %s" % (out["CurrentTransportState"], out["CurrentTransportStatus"]))


def rel_seconds(avt):
    error, out = call(avt, "GetPositionInfo", [("InstanceID", GObject.TYPE_UINT, 0)], [("RelTime", GObject.TYPE_STRING)])
    return -1 if error else seconds_of(out["RelTime"])


def wait_for(seconds, test):
    """Polls test every 100 ms until it is true or the time is up; its last result."""
    result = test()
    for _ in range(seconds * 10):
        if result:
            break
        GLib.usleep(100000)
        result = test()
    return result


def play(iface, prefix, uri, seconds):
    context, point, device = found(iface, "MediaRenderer", lambda n: n.startswith(prefix), seconds)
    if device is None:
        return 1
    avt = device.get_service("urn:schemas-upnp-org:service:AVTransport")
    instance = [("InstanceID", GObject.TYPE_UINT, 0)]
    set_uri(avt, uri)

    def step(name, inputs, state):
        error, _ = call(avt, name, instance + inputs, [])
        print("%s: %s" % (name, error or "ok"))
        reached = wait_for(seconds, lambda: transport_state(avt).startswith(state + " "))
        print("%s then: %s" % (name, transport_state(avt) if not reached else state))

    step("Play", [("Speed", GObject.TYPE_STRING, "1")], "PLAYING")
    step("Pause", [], "PAUSED_PLAYBACK")
    step("Play", [("Speed", GObject.TYPE_STRING, "1")], "PLAYING")
    error, _ = call(avt, "Seek", instance + [("Unit", GObject.TYPE_STRING, "REL_TIME"), ("Target", GObject.TYPE_STRING, "00:01:00")], [])
    print("Seek: %s" % (error or "ok"))
    # The position the renderer reports comes to the target once the player has gone there.
    wait_for(seconds, lambda: rel_seconds(avt) >= 60)
    print("RelTime: %d" % rel_seconds(avt))
    error, _ = call(avt, "Play", instance + [("Speed", GObject.TYPE_STRING, "2")], [])
    print("Play 2: %s" % (error or "ok"))
    print("Play 2 then: %s" % transport_state(avt))
    for n in (1, 2):
        error, _ = call(avt, "Stop", instance, [])
        print("Stop %d: %s" % (n, error or "ok"))
    reached = wait_for(seconds, lambda: transport_state(avt).startswith("STOPPED "))
    print("Stop then: %s" % ("STOPPED" if reached else transport_state(avt)))
    return 0


def pictures(iface, prefix, first, second, seconds):
    context, point, device = found(iface, "MediaRenderer", lambda n: n.startswith(prefix), seconds)
    if device is None:
        return 1
    avt = device.get_service("urn:schemas-upnp-org:service:AVTransport")
    instance = [("InstanceID", GObject.TYPE_UINT, 0)]
    for n, uri in ((1, first), (2, second)):
        set_uri(avt, uri, "Picture %d" % n, "object.item.imageItem.photo", "image/jpeg")
        error, _ = call(avt, "Play", instance + [("Speed", GObject.TYPE_STRING, "1")], [])
        print("Play %d: %s" % (n, error or "ok"))
        reached = wait_for(seconds, lambda: transport_state(avt).startswith("PLAYING "))
        print("Play %d then: %s" % (n, "PLAYING" if reached else transport_state(avt)))
    error, _ = call(avt, "Stop", instance, [])
    print("Stop: %s" % (error or "ok"))
    reached = wait_for(seconds, lambda: transport_state(avt).startswith("STOPPED "))
    print("Stop then: %s" % ("STOPPED" if reached else transport_state(avt)))
    return 0


def browse(iface, server, path, seconds):
    context, point, device = found(iface, "MediaServer", lambda n: n == server, seconds)
    if device is None:
        return 1
    cds = device.get_service("urn:schemas-upnp-org:service:ContentDirectory")
    current = "0"
    for step in [p for p in path.split("/") if p]:
        titles = children(cds, current)
        match = [i for t, i, _ in titles if t == step]
        if not match:
            print("missing: %s" % step)
            return 1
        current = match[0]
    for title, _, _ in children(cds, current):
        print("title: %s" % title)
    return 0


def children(cds, object_id):
    parser = GUPnP.__dict__.get("DIDLLiteParser")
    gi.require_version("GUPnPAV", "1.0")
    from gi.repository import GUPnPAV
    found = []
    start = 0
    while len(found) < 1000:
        error, out = call(cds, "Browse", [("ObjectID", GObject.TYPE_STRING, object_id),
                                          ("BrowseFlag", GObject.TYPE_STRING, "BrowseDirectChildren"),
                                          ("Filter", GObject.TYPE_STRING, "*"),
                                          ("StartingIndex", GObject.TYPE_UINT, start),
                                          ("RequestedCount", GObject.TYPE_UINT, 1000 - len(found)),
                                          ("SortCriteria", GObject.TYPE_STRING, "+dc:title")],
                          [("Result", GObject.TYPE_STRING), ("NumberReturned", GObject.TYPE_UINT),
                           ("TotalMatches", GObject.TYPE_UINT)])
        if error:
            print("browse error: %s" % error)
            break
        parser = GUPnPAV.DIDLLiteParser()
        batch = []
        parser.connect("object-available", lambda _p, o: batch.append((o.get_title(), o.get_id(), o.get_upnp_class())))
        parser.parse_didl(out["Result"])
        found.extend(batch)
        start += len(batch)
        if not batch or start >= min(out["TotalMatches"], 1000):
            break
    return found


def seconds_of(text):
    try:
        h, m, s = text.split(":")
        return int(h) * 3600 + int(m) * 60 + int(float(s))
    except ValueError:
        return -1


def position(iface, name, at_least, seconds):
    context, point, device = found(iface, "MediaRenderer", lambda n: n == name, seconds)
    if device is None:
        return 1
    avt = device.get_service("urn:schemas-upnp-org:service:AVTransport")
    instance = [("InstanceID", GObject.TYPE_UINT, 0)]
    state, track, rel = "?", "?", "?"
    for _ in range(seconds * 5):
        error, out = call(avt, "GetTransportInfo", instance, [("CurrentTransportState", GObject.TYPE_STRING)])
        state = error or out["CurrentTransportState"]
        error, out = call(avt, "GetPositionInfo", instance, [("TrackURI", GObject.TYPE_STRING),
                                                             ("RelTime", GObject.TYPE_STRING)])
        track, rel = (error, error) if error else (out["TrackURI"], out["RelTime"])
        if state == "PLAYING" and seconds_of(rel) >= at_least:
            break
        GLib.usleep(200000)
    print("TrackURI: %s" % track)
    print("State: %s" % state)
    print("RelTime: %s" % rel)
    print("From %d on: %s" % (at_least, "yes" if seconds_of(rel) >= at_least else "no"))
    return 0


def volume(iface, prefix, seconds):
    context, point, device = found(iface, "MediaRenderer", lambda n: n.startswith(prefix), seconds)
    if device is None:
        return 1
    print("location: %s" % device.get_location())
    rcs = device.get_service("urn:schemas-upnp-org:service:RenderingControl")
    error, out = call(rcs, "GetVolume", [("InstanceID", GObject.TYPE_UINT, 0), ("Channel", GObject.TYPE_STRING, "Master")],
                      [("CurrentVolume", GObject.TYPE_UINT)])
    print("GetVolume: %s" % (error or out["CurrentVolume"]))
    return 0


def main():
    command = sys.argv[1]
    if command == "position":
        return position(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    if command == "volume":
        return volume(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    if command == "server":
        import server
        return server.serve(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    if command == "renderer":
        return renderer(sys.argv[2], sys.argv[3], int(sys.argv[4]))
    if command == "pictures":
        return pictures(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], int(sys.argv[6]))
    if command == "play":
        return play(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]))
    if command == "browse":
        return browse(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]))
    return 2


if __name__ == "__main__":
    sys.exit(main())
