// The IP module's dealings with the host, beside its state machine (zaz_ip.cpp): interface flags
// and addresses read from the kernel, addresses, name servers and the default route changed
// through the system's tools (only where the box's network may change: on a PC, inside the
// simulated box's network namespace), and the DHCP and link-local clients' processes and files.
// Internal to the porting layer.
#ifndef PORTING_SYSTEM_ZAZ_IP_HOST_H
#define PORTING_SYSTEM_ZAZ_IP_HOST_H

#include "porting/system/zaz_ip.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/zidad_debug.h"

#include <cstddef>
#include <net/if.h>
#include <string>
#include <vector>

#define IP_ERROR(...)                                                   \
    do {                                                                \
        ZIDAD_DebugPrintf("ZAZ_IP ERR : %d: %s() ", __LINE__, __func__); \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                 \
    } while (0)

namespace zaz_ip_host {

// Makes the lock that serialises the interface queries; false when it cannot be made.
bool initialise();
// Copies a text into a fixed field, cut to its size and always terminated.
void copyText(char* target, size_t size, const char* text);

// Fills an interface request with the name; false for a name the kernel cannot take.
bool prepareRequest(const char* name, struct ifreq* request);

// ---- Interface queries (under the query lock)
// The interface's up flag (1 or 0).
int queryUpFlag(const char* name);
// The interface's IPv4 address in out (16 characters); false when it has none.
bool queryAddress(const char* name, char* out);
// The carrier of "eth0" (1 or 0).
int readCarrier();
// The interface's IPv4 address, netmask and broadcast address from the kernel's interface list.
void readKernelAddresses(const char* name, ZAZ_IPParams& info);

// ---- Changing interfaces (each false, changing nothing, where the box's network may not change)
bool changeAllowed();
int runTool(const std::vector<std::string>& words);
bool flushAddresses(const char* name);
bool bringUp(const char* name);
bool setAddresses(const char* name, const char* address, const char* netmask, const char* broadcast);
// Rewrites the name server file with the given servers, first then second.
bool writeNameServers(const char* first, const char* second);
bool setDefaultRoute(const char* gateway);
// Address, name servers and default route of a configuration: true when every given part was set.
bool applyConfiguration(const char* name, const ZAZ_IPParams& params);

// ---- DHCP and link-local clients
// Stops the link-local client of the interface when it runs (state 1), leaving state 2.
void stopLinkLocalClient(const char* name, int& autoIpState);
// Stops a DHCP client left running for the interface: its process id from the pid file, killed
// (only when that process is a DHCP client), a pause of pauseMs, and the pid file removed.
void stopDhcpClient(const char* name, unsigned pauseMs);

// What the DHCP client wrote into its information file.
struct DhcpLease {
    ZAZ_IPParams params;
    std::string serverId, serverHardwareAddress, nisDomain;
};
bool readDhcpInfo(const char* name, DhcpLease& lease);
// The first two name servers of the name server file.
void readNameServers(ZAZ_IPParams& info);
// The DHCP server still serves this interface (the check tool's verdict).
bool dhcpServerAnswers(const char* serverId, const char* serverHardwareAddress, const char* name);
// The host name the DHCP client announces: the customer name and "-DVR" or "-STB".
std::string dhcpHostName();

}  // namespace zaz_ip_host

#endif
