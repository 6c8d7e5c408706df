// ClientNetworkFilter: the client networks a service of the box answers. A setting lists them as
// IPv4 networks with prefix lengths ("192.168.1.0/24"), single addresses ("10.0.0.7"), and the
// word "local": loopback (127.0.0.0/8) and the subnets of the box's own interfaces as they are
// when a client comes (the addresses DHCP gave may change). Entries are separated by commas or
// blanks; an empty setting means "local". An entry that cannot be read is reported once and
// allows nothing.
#ifndef PORTING_SYSTEM_CLIENTNETWORKFILTER_H
#define PORTING_SYSTEM_CLIENTNETWORKFILTER_H

#include <cstdint>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <string>
#include <vector>

class ClientNetworkFilter {
public:
    explicit ClientNetworkFilter(const std::string& setting);

    bool allows(const in_addr& address) const;
    // Whether the setting named "local".
    bool includesLocal() const { return m_local; }
    // Whether the address (host byte order) lies in the subnet of one of the IPv4 interfaces of
    // the list (as getifaddrs gives it); interfaces without a netmask have no subnet.
    static bool inSubnetOf(uint32_t address, const ifaddrs* interfaces);

private:
    struct Network {
        uint32_t address;  // host byte order
        uint32_t mask;
    };

    static bool inOwnSubnet(uint32_t address);

    std::vector<Network> m_networks;
    bool m_local;
};

#endif
