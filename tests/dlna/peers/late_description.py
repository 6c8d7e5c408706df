#!/usr/bin/python3
# A media server whose description comes late, for the DLNA tests: it announces itself (the
# device and its ContentDirectory) on the loopback until its description is first asked for.
# The ContentDirectory is announced with a location of its own (on PORT + 2): the description
# asked for there is held until told ("request service" when it comes, then "answered service",
# or "dropped service" when the asker has given it up); those asked for at the device's
# locations are answered once that one has been asked for. It reads commands, one a line, from
# the FIFO it is given, and prints what it did:
#   bye-device   the device's goodbyes (its UUID, root device and device type)
#   release      answers the held request
#   bye-service  the ContentDirectory's goodbye
#   marker       announces a second server, "QuoltTestMarker" (on PORT + 1), answered at once
# Usage: late_description.py PORT FIFO SECONDS (it stops by itself after SECONDS).
import http.server
import socket
import sys
import threading
import time

PORT = int(sys.argv[1])
FIFO = sys.argv[2]
SECONDS = float(sys.argv[3])

LATE = "uuid:7a7e0001-0000-4000-8000-000000000001"
MARKER = "uuid:7a7e0001-0000-4000-8000-000000000002"
DESCRIPTION = """<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
 <specVersion><major>1</major><minor>0</minor></specVersion>
 <device>
  <deviceType>urn:schemas-upnp-org:device:MediaServer:1</deviceType>
  <friendlyName>%s</friendlyName>
  <manufacturer>Quolt tests</manufacturer>
  <modelName>late</modelName>
  <UDN>%s</UDN>
  <serviceList>
   <service>
    <serviceType>urn:schemas-upnp-org:service:ContentDirectory:1</serviceType>
    <serviceId>urn:upnp-org:serviceId:ContentDirectory</serviceId>
    <controlURL>/ctl</controlURL><eventSubURL>/evt</eventSubURL><SCPDURL>/cd.xml</SCPDURL>
   </service>
  </serviceList>
 </device>
</root>
"""
DEVICE_TYPES = ["upnp:rootdevice", "urn:schemas-upnp-org:device:MediaServer:1"]
SERVICE = "urn:schemas-upnp-org:service:ContentDirectory:1"


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


requests = 0
lock = threading.Lock()
released = threading.Event()
asked = threading.Event()
SERVICE_PATH = "/service.xml"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        global requests
        marker = self.path == "/marker.xml"
        held = self.path == SERVICE_PATH
        if not marker:
            with lock:
                requests += 1
            say("request " + ("service" if held else self.path))
        if held:
            asked.set()
            released.wait()
        elif not marker:
            # Not before the service's own request has come: once it knows the device, a
            # control point need not ask there at all.
            asked.wait(SECONDS)
        body = (DESCRIPTION % (("QuoltTestMarker", MARKER) if marker else ("QuoltTestLate", LATE))).encode()
        self.send_response(200)
        self.send_header("Content-Type", 'text/xml; charset="utf-8"')
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
            self.wfile.flush()
        except OSError:
            if held:
                say("dropped service")
            return
        if held:
            say("answered service")


# The second server and the service's location have ports of their own: a control point opens
# only so many connections to one.
for port in (PORT, PORT + 1, PORT + 2):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
ssdp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
ssdp.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton("127.0.0.1"))
ssdp.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 2)


def notify(udn, nt, sub, path, port=PORT):
    usn = udn if nt == udn else udn + "::" + nt
    text = ("NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nCACHE-CONTROL: max-age=1800\r\n"
            "LOCATION: http://127.0.0.1:%d%s\r\nNT: %s\r\nNTS: %s\r\nSERVER: Linux UPnP/1.0 late/1\r\n"
            "USN: %s\r\n\r\n") % (port, path, nt, sub, usn)
    ssdp.sendto(text.encode(), ("239.255.255.250", 1900))


def device(udn, sub, path, port=PORT):
    for nt in [udn] + DEVICE_TYPES:
        notify(udn, nt, sub, path, port)


def commands():
    with open(FIFO) as fifo:
        for line in fifo:
            word = line.strip()
            if word == "bye-device":
                device(LATE, "ssdp:byebye", "/desc.xml")
            elif word == "release":
                released.set()
            elif word == "bye-service":
                notify(LATE, SERVICE, "ssdp:byebye", SERVICE_PATH, PORT + 2)
            elif word == "marker":
                device(MARKER, "ssdp:alive", "/marker.xml", PORT + 1)
                notify(MARKER, SERVICE, "ssdp:alive", "/marker.xml", PORT + 1)
            else:
                continue
            say("done " + word)


threading.Thread(target=commands, daemon=True).start()
end = time.time() + SECONDS
# Announced again (as a device does now and then) until the box asks for the description.
while requests == 0 and time.time() < end:
    device(LATE, "ssdp:alive", "/desc.xml")
    notify(LATE, SERVICE, "ssdp:alive", SERVICE_PATH, PORT + 2)
    time.sleep(0.2)
time.sleep(max(0.0, end - time.time()))
asked.set()
released.set()
