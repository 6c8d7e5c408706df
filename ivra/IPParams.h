// IPParams: the IP configuration of one network device, as the IP settings publisher reports it
// and as the UI asks the IP settings changer for it: a plain record, copied whole. The set-top
// core reads the device number and the status flag after it (set while the device's link is up);
// the UI application also keeps the configuration and the six addresses of each device among the
// viewer's preferences and starts the devices with them.
#ifndef IVRA_IPPARAMS_H
#define IVRA_IPPARAMS_H

#include "utilities/QuoltNetAddress.h"
#include "utilities/QuoltString.h"

#include <cstdint>
#include <cstdio>
#include <string>

// A network device of the IP settings changer: 0 wired, 1 WiFi, 2 WiFi Direct, 3 none.
typedef uint32_t IPDevice;

// How a device gets its address.
enum IPConfiguration : uint32_t { IP_DYNAMIC = 0, IP_STATIC = 1, IP_DISABLED = 2, IP_NOT_CONFIGURED = 3 };

struct IPParams {
    enum : int { INTERFACE_TEXT_SIZE = 128 };
    uint32_t device = 0;
    uint8_t status = 0;
    // An IPConfiguration.
    uint32_t configuration = IP_DYNAMIC;
    // 1 makes ipDynamic(device, params) hand the first four addresses to the porting layer.
    uint32_t dynamicParametersMode = 0;
    // Begins with the interface name as a zero-terminated text; zero in requests.
    char interfaceText[INTERFACE_TEXT_SIZE] = {};
    // IPv4 addresses, first octet in the lowest byte.
    uint32_t ipAddress = 0;
    uint32_t subnetMask = 0;
    uint32_t defaultGateway = 0;
    uint32_t broadcastAddress = 0;
    uint32_t dnsServer1 = 0;
    uint32_t dnsServer2 = 0;

    // For the logs: "link 1, configuration 0, 10.0.0.2/255.255.255.0 via 10.0.0.1, DNS 10.0.0.53 10.0.0.54".
    std::string described() const {
        char texts[5][16];
        const uint32_t shown[5] = {ipAddress, subnetMask, defaultGateway, dnsServer1, dnsServer2};
        for (int i = 0; i < 5; ++i) quolt_inet_ntoa_r(shown[i], texts[i]);
        char line[160];
        std::snprintf(line, sizeof line, "link %u, configuration %u, %s/%s via %s, DNS %s %s", unsigned(status), unsigned(configuration),
                      texts[0], texts[1], texts[2], texts[3], texts[4]);
        return line;
    }
};

// The HTTP proxy the application sets through the control API: "host:port", empty for none.
struct IPProxyParams {
    quolt::String proxy;
};

#endif
