// IPParams: the settings of one network device as the IP settings publisher reports them. Only
// what the set-top core reads is laid out here: the device number and the status flag after it
// (set while the device is up with an address).
#ifndef IVRA_IPPARAMS_H
#define IVRA_IPPARAMS_H

#include "utilities/QuoltString.h"

#include <cstdint>

// A network device of the IP settings changer: 0 wired, 1 WiFi, 2 WiFi Direct, 3 none.
typedef uint32_t IPDevice;

struct IPParams {
    uint32_t device = 0;
    uint8_t status = 0;
};

// The HTTP proxy the application sets through the control API: "host:port", empty for none.
struct IPProxyParams {
    quolt::String proxy;
};

#endif
