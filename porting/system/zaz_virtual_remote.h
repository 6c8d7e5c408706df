// The virtual remote control and mouse events: a phone or tablet application on the home network
// acting as a remote control and pointing device, and the USB mouse's attach and removal notices.
//
// Three servers, each on its own thread, one client at a time:
//   UDP 4950  discovery: "vr_query_tv" is answered one second later with "vr_tv_query_rsp 4660"
//             (the key port); any other datagram is sent back as it came, one second later;
//   TCP 4660  key codes as decimal text, one per send, delivered to the key-press call-back;
//   TCP 4665  pointer moves: characters 4 to 7 the X movement, 8 to 11 the Y movement.
// Only clients of the allowed networks are served (the software profile's "AllowedNetworks" of
// "Config/Connectivity/VirtualRemote", see ClientNetworkFilter.h; loopback and the box's own
// subnets when not set): other datagrams get no answer and other connections are closed at once.
// A server whose port cannot be taken is reported and left out; the others run. The servers
// start once per run.
#ifndef PORTING_SYSTEM_ZAZ_VIRTUAL_REMOTE_H
#define PORTING_SYSTEM_ZAZ_VIRTUAL_REMOTE_H

#include "porting/system/zaz_mouse.h"

#include <cstdint>

enum {
    ZAZ_VR_DISCOVERY_PORT = 4950,
    ZAZ_VR_KEY_PORT = 4660,
    ZAZ_VR_POINTER_PORT = 4665,
    ZAZ_VR_POINTER_QUEUE = 20,
    ZAZ_VR_POINTER_MAX_X = 1200,
    ZAZ_VR_POINTER_MAX_Y = 700
};

// Starts the pointer queues and the three servers (the first call only): 1.
int ZAZ_VirtualRemoteInit(void);
// 1 while a key client is connected and the network link is up with an address; else 0.
int ZAZ_IsIphoneConnected(void);
// The oldest queued coordinate of the axis, or the current one when none is queued.
int ZAZ_GetMouseXPos(void);
int ZAZ_GetMouseYPos(void);

// The middleware's one mouse handler, called with each device notice (type 0 attached, 1 removed).
typedef void (*ZAZ_MouseEventHandler)(void* data, ZAZ_MouseEventData event);
// 1; 0 (nothing changed) when a handler or data is installed already.
int ZAZ_MouseRegisterEventHandler(ZAZ_MouseEventHandler handler, void* data);
// 1 when the pair was the installed one (both cleared); else 0.
int ZAZ_MouseDeregisterEventHandler(ZAZ_MouseEventHandler handler, void* data);
// "add" or "remove" from the device detection; other texts do nothing.
void ZAZ_MouseStatusChange(const char* text);
// Call the handler with type 0 or 1: 1, or 0 when no handler is installed.
int ZAZ_USBMouseHotplugAdd(void);
int ZAZ_UsbMouseHotplugEject(void);
// Nothing to start: 0.
int ZAZ_VirtualMouseInit(void);

// Tests: other ports (0 lets the system choose) and receive time-outs, before the first
// ZAZ_VirtualRemoteInit; the ports the servers hold (0 for a server that is not running); whether
// a key client is connected, whatever the network.
struct ZazVirtualRemoteSettings {
    uint16_t discoveryPort;
    uint16_t keyPort;
    uint16_t pointerPort;
    unsigned keyTimeoutMs;      // 10000
    unsigned pointerTimeoutMs;  // 30000
};
void zaz_virtual_remote_configure(const ZazVirtualRemoteSettings& settings);
void zaz_virtual_remote_ports(uint16_t* discovery, uint16_t* key, uint16_t* pointer);
bool zaz_virtual_remote_client_connected(void);

#endif
