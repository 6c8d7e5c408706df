// InternetParams: the internet monitor's report: four flags (interface enabled, link up, IP set,
// internet connected, in this order), then two values (the first the connection type: 0 none,
// 1 wired, 2 WiFi, 3 WiFi Direct). Connected implies the three flags before it.
#ifndef IVRA_INTERNETPARAMS_H
#define IVRA_INTERNETPARAMS_H

#include <cstdint>

struct InternetParams {
    enum : int { INTERFACE_ENABLED = 0, LINK_UP = 1, IP_SET = 2, CONNECTED = 3 };
    uint8_t flags[4] = {};
    uint32_t value1 = 0;
    uint32_t value2 = 0;

    bool connected() const { return flags[CONNECTED] != 0; }
};

#endif
