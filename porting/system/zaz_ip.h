// IP configuration and the link monitor of the receiver's network interfaces ("eth0" wired,
// "eth1" wireless).
//
// The middleware's network devices open an interface, register event handlers and ask for a
// static configuration, for DHCP, or for the link to be taken down or brought up. Two threads
// carry the requests out: "NetConfigTask" runs them with the system's network tools, re-checks
// every open interface at least every six minutes and reports changes of link, state or address
// to the handlers; "IpMonitorTask" listens to the kernel's routing socket and wakes the first
// when an interface's flags change. DHCP runs the client in its test mode, which only fetches a
// lease; the receiver applies the addresses itself, writes "/etc/resolv.conf" and sets the
// default route.
//
// Values that come from the network (the DHCP server's id and hardware address) reach the
// "/etc/check_dhcps" tool as arguments of their own, never as shell text.
//
// On a PC (a root folder is set) the link of an interface is "<root>/sys/class/net/eth0/carrier",
// and interfaces, addresses and routes are changed only inside the network namespace named in
// "<root>/sys/quolt/net/namespace" (its name as "/proc/self/ns/net" shows it, "net:[...]"): the
// simulated box's network. The PC's own interfaces are never reconfigured.
#ifndef PORTING_SYSTEM_ZAZ_IP_H
#define PORTING_SYSTEM_ZAZ_IP_H

#include <cstdint>

enum {
    ZAZ_IP_SLOTS = 3,
    ZAZ_IP_HANDLERS = 5,
    ZAZ_IP_ADDRESS_SIZE = 16,
    ZAZ_IP_NAME_SIZE = 128,
    ZAZ_IP_MAC_TEXT_SIZE = 18
};

// Configuration states.
enum {
    ZAZ_IP_STATE_NONE = 0,
    ZAZ_IP_STATE_DOWN = 1,
    ZAZ_IP_STATE_DHCP = 2,
    ZAZ_IP_STATE_STATIC = 3
};

// Requests; while a request runs the state holds its number.
enum {
    ZAZ_IP_REQUEST_NONE = 0,
    ZAZ_IP_REQUEST_STATIC = 1,
    ZAZ_IP_REQUEST_DHCP = 2,
    ZAZ_IP_REQUEST_LINK_DOWN = 3,
    ZAZ_IP_REQUEST_LINK_UP = 4
};

// The IP record given to the configuration functions and to the event handlers. Addresses are
// dotted-decimal texts.
struct ZAZ_IPParams {
    int32_t link;   // 0 or 1
    int32_t state;  // ZAZ_IP_STATE_*
    char ipAddress[ZAZ_IP_ADDRESS_SIZE];
    char netmask[ZAZ_IP_ADDRESS_SIZE];
    char gateway[ZAZ_IP_ADDRESS_SIZE];
    char broadcast[ZAZ_IP_ADDRESS_SIZE];
    char nameServer1[ZAZ_IP_ADDRESS_SIZE];
    char nameServer2[ZAZ_IP_ADDRESS_SIZE];
    char interfaceName[ZAZ_IP_NAME_SIZE];
    char reserved[ZAZ_IP_NAME_SIZE];  // not filled here
};

// Handlers run on "NetConfigTask"; they should post to their own thread and return.
typedef void (*ZAZ_IPEventHandler)(void* userData, const ZAZ_IPParams* info);
typedef void (*ZAZ_IPTestMenuCallback)(const ZAZ_IPParams* info);

struct ZAZ_IPInterface;  // one interface record
typedef ZAZ_IPInterface* ZAZ_IPHandle;

// Clears the records and creates the module's semaphore and mutexes: 1, or 0 when already
// initialised or when an object cannot be made. The first ZAZ_IPOpen calls it.
int ZAZ_IPInit(void);
// The record of the interface called name (the same record when it is open already), or null
// with "Inappropriate params" (no name) or "Failed to open interface." (no free record, or a
// thread could not start). Starts the two threads when they are not running.
ZAZ_IPHandle ZAZ_IPOpen(const char* name, void* userData);
// Flushes the interface's addresses and clears the record; after the last one "NetConfigTask" ends.
int ZAZ_IPClose(ZAZ_IPHandle record);
// Registers a handler in a free one of the five slots: 1 (also when it is registered already);
// 0 when all five are taken ("No free handler slot"), for a null argument ("Inappropriate
// handler params") or a closed record ("Error!\n.").
int ZAZ_IPReg(ZAZ_IPHandle record, ZAZ_IPEventHandler handler);
int ZAZ_IPDereg(ZAZ_IPHandle record, ZAZ_IPEventHandler handler);
// Requests: 1 when posted, 0 for a closed record (or null parameters for the static one).
int ZAZ_IPStatic(ZAZ_IPHandle record, const ZAZ_IPParams* params);
int ZAZ_IPDynamic(ZAZ_IPHandle record);
int ZAZ_IPDynamicWithParams(ZAZ_IPHandle record, const ZAZ_IPParams* params);
int ZAZ_IPBringLinkDown(ZAZ_IPHandle record);
int ZAZ_IPBringLinkUp(ZAZ_IPHandle record);
// Reads and stores the interface's link; returns it.
int ZAZ_IPIsDeviceAlive(ZAZ_IPHandle record);
// The wireless link, for the record named "eth1" only; wakes "NetConfigTask".
void ZAZ_SetWiFiLinkStatus(ZAZ_IPHandle record, int status);
// The interface's hardware address as "aa:bb:cc:dd:ee:ff" (text of ZAZ_IP_MAC_TEXT_SIZE bytes,
// empty when the query fails): 1, or 0 for a missing name or when no socket can be made.
int ZAZ_IPGetMACAddress(ZAZ_IPHandle record, char* text);
int zaz_ip_GetMacAddress(char* text);
// 1 when any record's link is up.
int ZAZ_IPIsLinkUp(void);
// 1 when "eth0" or "eth1" is up.
int ZAZ_IPIsInterfaceEnabled(void);
// 1 when a record named "eth0" or "eth1" is up, has its link and has an IPv4 address.
int ZAZ_IPIsIPSet(void);
// The DHCP detection switch; 0 also stops the DHCP client of the first record. The file system
// switches it off while it formats drives.
void setDHCPDetectionState(int state);
// The factory test menu's callback for the record called name; it is told the record's state.
void zazTestMenuRegister(const char* name, ZAZ_IPTestMenuCallback callback);
void zazTestMenuDeregister(void);
// No proxy is used.
void ZAZ_SetHttpProxy(const char* proxy);

// ---- Test hooks ----------------------------------------------------------------------------

// The pauses of "NetConfigTask" in ms: after its start (2000), after a request (1500), before
// each handler slot (500) and after stopping the DHCP client (300).
void zaz_ip_set_pauses(unsigned startMs, unsigned requestMs, unsigned handlerMs, unsigned dhcpStopMs);
// Closes every record, stops both threads and forgets the initialisation, so that the next open
// starts afresh (in the network namespace of the thread that opens).
void zaz_ip_shutdown(void);
// How often "IpMonitorTask" woke "NetConfigTask" since the threads started.
unsigned zaz_ip_monitor_wakes(void);
// How many passes over the records "NetConfigTask" has finished since the threads started.
unsigned zaz_ip_passes(void);

#endif
