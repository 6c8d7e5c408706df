# A small UPnP AV media server over GUPnP (python3-gi) for the DLNA tests, serving the pictures
# p640.jpg, p1024.jpg and p1920.jpg of a folder: objects no file-scanning server offers, with the
# answers the tests need. Stops by itself after the time given. Its root folder holds:
#   "Sized"   an image item with three resources of widths 1024, 1920 and 640, in that order;
#   "Bare"    an image item whose one resource gives no resolution (p1024.jpg);
#   "Tune"    an audio item with album art (p640.jpg), duration 1:02:03.500;
#   "Seven"   a video item of duration 0:00:07;
#   "Short"   a folder that says it holds 40 items, gives 25, then none.
import os
import sys

import gi

gi.require_version("GUPnP", "1.6")
gi.require_version("GSSDP", "1.6")
from gi.repository import GLib, GObject, GSSDP, GUPnP  # noqa: E402

DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
 <specVersion><major>1</major><minor>0</minor></specVersion>
 <device>
  <deviceType>urn:schemas-upnp-org:device:MediaServer:1</deviceType>
  <friendlyName>QuoltTestPictures</friendlyName>
  <manufacturer>Quolt tests</manufacturer>
  <modelName>pictures</modelName>
  <UDN>uuid:6f1c2a44-3b1e-4c55-8d4e-9a1b2c3d4e5f</UDN>
  <serviceList>
   <service>
    <serviceType>urn:schemas-upnp-org:service:ContentDirectory:1</serviceType>
    <serviceId>urn:upnp-org:serviceId:ContentDirectory</serviceId>
    <SCPDURL>/cds.xml</SCPDURL>
    <controlURL>/cds/control</controlURL>
    <eventSubURL>/cds/event</eventSubURL>
   </service>
  </serviceList>
 </device>
</root>
"""

ARGUMENTS = [("ObjectID", "in", "A_ARG_TYPE_ObjectID"), ("BrowseFlag", "in", "A_ARG_TYPE_BrowseFlag"),
             ("Filter", "in", "A_ARG_TYPE_Filter"), ("StartingIndex", "in", "A_ARG_TYPE_Index"),
             ("RequestedCount", "in", "A_ARG_TYPE_Count"), ("SortCriteria", "in", "A_ARG_TYPE_SortCriteria"),
             ("Result", "out", "A_ARG_TYPE_Result"), ("NumberReturned", "out", "A_ARG_TYPE_Count"),
             ("TotalMatches", "out", "A_ARG_TYPE_Count"), ("UpdateID", "out", "A_ARG_TYPE_UpdateID")]
VARIABLES = [("A_ARG_TYPE_ObjectID", "string"), ("A_ARG_TYPE_BrowseFlag", "string"), ("A_ARG_TYPE_Filter", "string"),
             ("A_ARG_TYPE_Index", "ui4"), ("A_ARG_TYPE_Count", "ui4"), ("A_ARG_TYPE_SortCriteria", "string"),
             ("A_ARG_TYPE_Result", "string"), ("A_ARG_TYPE_UpdateID", "ui4")]
SCPD = ('<?xml version="1.0"?><scpd xmlns="urn:schemas-upnp-org:service-1-0"><specVersion><major>1</major>'
        '<minor>0</minor></specVersion><actionList><action><name>Browse</name><argumentList>' +
        "".join("<argument><name>%s</name><direction>%s</direction><relatedStateVariable>%s</relatedStateVariable>"
                "</argument>" % a for a in ARGUMENTS) +
        "</argumentList></action></actionList><serviceStateTable>" +
        "".join('<stateVariable sendEvents="no"><name>%s</name><dataType>%s</dataType></stateVariable>' % v
                for v in VARIABLES) + "</serviceStateTable></scpd>")

HEAD = ('<DIDL-Lite xmlns="urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/" xmlns:dc="http://purl.org/dc/elements/1.1/" '
        'xmlns:upnp="urn:schemas-upnp-org:metadata-1-0/upnp/">')


def item(object_id, parent, title, upnp_class, inner):
    return ('<item id="%s" parentID="%s" restricted="1"><dc:title>%s</dc:title><upnp:class>%s</upnp:class>%s</item>'
            % (object_id, parent, title, upnp_class, inner))


def root_objects(base):
    def picture(width, height, extra=""):
        return ('<res protocolInfo="http-get:*:image/jpeg:*"%s%s>%s/p%d.jpg</res>'
                % (' resolution="%dx%d"' % (width, height) if height else "", extra, base, width))
    return [
        item("sized", "0", "Sized", "object.item.imageItem.photo", picture(1024, 576) + picture(1920, 1080) + picture(640, 360)),
        item("bare", "0", "Bare", "object.item.imageItem.photo", picture(1024, 0)),
        item("tune", "0", "Tune", "object.item.audioItem.musicTrack",
             "<upnp:albumArtURI>%s/p640.jpg</upnp:albumArtURI>"
             '<res protocolInfo="http-get:*:audio/mpeg:*" duration="1:02:03.500">%s/tune.mp3</res>' % (base, base)),
        item("seven", "0", "Seven", "object.item.videoItem",
             '<res protocolInfo="http-get:*:video/mpeg:*" duration="0:00:07">%s/seven.mpg</res>' % base),
        '<container id="short" parentID="0" restricted="1" childCount="40"><dc:title>Short</dc:title>'
        "<upnp:class>object.container.storageFolder</upnp:class></container>",
    ]


def serve(iface, folder, seconds):
    context = GUPnP.Context.new_full(iface, None, 0, GSSDP.UDAVersion.VERSION_1_0)
    here = os.path.join(folder, "upnp")
    os.makedirs(here, exist_ok=True)
    with open(os.path.join(here, "description.xml"), "w") as f:
        f.write(DESCRIPTION)
    with open(os.path.join(here, "cds.xml"), "w") as f:
        f.write(SCPD)
    context.host_path(os.path.join(here, "cds.xml"), "/cds.xml")
    for width in (640, 1024, 1920):
        context.host_path(os.path.join(folder, "p%d.jpg" % width), "/p%d.jpg" % width)
    base = "http://%s:%d" % (context.get_host_ip(), context.get_port())
    device = GUPnP.RootDevice.new(context, "description.xml", here)
    cds = device.get_service("urn:schemas-upnp-org:service:ContentDirectory")

    def browse(service, action):
        object_id = action.get_value("ObjectID", GObject.TYPE_STRING)
        start = action.get_value("StartingIndex", GObject.TYPE_UINT)
        if object_id == "0":
            objects = root_objects(base)
            total = len(objects)
        elif object_id == "short":
            objects = [item("s%02d" % i, "short", "Short %02d" % i, "object.item.imageItem", "") for i in range(25)]
            total = 40
        else:
            action.return_error(701, "No such object")
            return
        batch = objects[start:]
        for name, gtype, v in [("Result", GObject.TYPE_STRING, HEAD + "".join(batch) + "</DIDL-Lite>"),
                               ("NumberReturned", GObject.TYPE_UINT, len(batch)),
                               ("TotalMatches", GObject.TYPE_UINT, total), ("UpdateID", GObject.TYPE_UINT, 1)]:
            g = GObject.Value()
            g.init(gtype)
            g.set_value(v)
            action.set_value(name, g)
        action.return_success()

    cds.connect("action-invoked::Browse", browse)
    # GSSDP starts a device by unannouncing every resource, then announcing it, each message
    # queued behind the last. A control point that finds the device early (an answer to its search
    # comes at once) hears those byebyes after it and takes the device for gone. So the queue goes
    # without pauses between messages, and "serving" is said from an idle call-back: it runs only
    # once no source of higher priority is ready, the queue's zero-delay timeout included, that
    # is once every start-up message has been sent.
    device.get_ssdp_resource_group().set_message_delay(0)
    device.set_available(True)

    def say_serving():
        print("serving: %s" % base, flush=True)
        return False

    GLib.idle_add(say_serving, priority=GLib.PRIORITY_LOW)
    loop = GLib.MainLoop()
    GLib.timeout_add_seconds(seconds, loop.quit)
    loop.run()
    return 0
