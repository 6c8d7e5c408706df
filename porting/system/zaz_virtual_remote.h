// The virtual remote control and mouse events: a phone or tablet application on the home network
// acting as a remote control and pointing device, and the USB mouse's attach and removal notices.
//
// Three servers, each on its own thread:
//   UDP 4950  discovery: "vr_query_tv" is answered one second later with "vr_tv_query_rsp 4660"
//             (the key port), without holding up the datagrams behind it; any other datagram
//             gets no answer, and a sender (address and port) at most one answer a second;
//   TCP 4660  key codes as decimal text, one per send, delivered to the key-press call-back;
//   TCP 4665  pointer records of 12 characters: characters 4 to 7 the X movement, 8 to 11 the Y
//             movement; a record that comes in pieces is put together before it moves the pointer.
// Each TCP server serves up to ZAZ_VR_CLIENTS clients at once, so a slow client does not shut out
// the next; with every place taken, a new client takes the place of the one that has gone longest
// without a whole record. A client is closed when it has sent no whole record (a receive holding
// a key code's number, a whole pointer record) for the server's time-out (10 s for keys, 30 s
// for the pointer), however many loose bytes it dribbles meanwhile.
// Only clients of the allowed networks are served (the software profile's "AllowedNetworks" of
// "Config/Connectivity/VirtualRemote", see ClientNetworkFilter.h; loopback and the box's own
// subnets when not set): other datagrams get no answer and other connections are closed at once.
// A server whose port cannot be taken is reported and left out; the others run. The servers
// start once per run (zaz_virtual_remote_stop ends them for tests).
#ifndef PORTING_SYSTEM_ZAZ_VIRTUAL_REMOTE_H
#define PORTING_SYSTEM_ZAZ_VIRTUAL_REMOTE_H

#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_mouse.h"

#include <cstddef>
#include <cstdint>

enum {
    ZAZ_VR_DISCOVERY_PORT = 4950,
    ZAZ_VR_KEY_PORT = 4660,
    ZAZ_VR_POINTER_PORT = 4665,
    ZAZ_VR_POINTER_QUEUE = 20,
    ZAZ_VR_POINTER_MAX_X = 1200,
    ZAZ_VR_POINTER_MAX_Y = 700,
    ZAZ_VR_POINTER_RECORD = 12,
    ZAZ_VR_CLIENTS = 4,
    ZAZ_VR_BACKLOG = 8,
    ZAZ_VR_DISCOVERY_DELAY_MS = 1000,
    ZAZ_VR_DISCOVERY_SENDER_INTERVAL_MS = 1000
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

// The readers of what clients send, as the servers use them (tests and fuzzing call them too).
// The key of a received code text (at most 99 bytes, read as a decimal number the way atoi reads
// it, a number past the int range maps to no key): below 512 its low eight bits, else the key
// whose code in the virtual-remote table it is, else 715.
ZAZ_keypressId zaz_vr_key_of_text(const char* text, size_t length);
// The X and Y movements of a whole pointer record (ZAZ_VR_POINTER_RECORD characters).
void zaz_vr_pointer_moves(const char* record, int* x, int* y);
// The answer to a discovery datagram (at most 99 bytes), written to answer (at least 100 bytes):
// its length; 0 (no answer) for a datagram that is not a query.
size_t zaz_vr_discovery_answer(const char* datagram, size_t length, uint16_t keyPort, char* answer);

// Tests: other ports (0 lets the system choose) and receive time-outs, before
// ZAZ_VirtualRemoteInit; the ports the servers hold (0 for a server that is not running); whether
// a key client is connected, whatever the network; and the end of the servers (their threads end,
// their sockets close, the pointer goes back to its start), after which ZAZ_VirtualRemoteInit
// starts them anew with the settings and the allowed networks then in force.
struct ZazVirtualRemoteSettings {
    uint16_t discoveryPort;
    uint16_t keyPort;
    uint16_t pointerPort;
    unsigned keyTimeoutMs;      // 10000
    unsigned pointerTimeoutMs;  // 30000
    unsigned discoveryDelayMs = ZAZ_VR_DISCOVERY_DELAY_MS;
    // A sender's queries after an answered one are not answered for this long.
    unsigned discoverySenderIntervalMs = ZAZ_VR_DISCOVERY_SENDER_INTERVAL_MS;
};
void zaz_virtual_remote_configure(const ZazVirtualRemoteSettings& settings);
void zaz_virtual_remote_ports(uint16_t* discovery, uint16_t* key, uint16_t* pointer);
bool zaz_virtual_remote_client_connected(void);
void zaz_virtual_remote_stop(void);

#endif
