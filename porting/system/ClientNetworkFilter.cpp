#include "porting/system/ClientNetworkFilter.h"

#include "utilities/os/zidad_debug.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <ifaddrs.h>

namespace {

uint32_t prefixMask(unsigned length) { return length == 0 ? 0 : 0xFFFFFFFFu << (32 - length); }

}  // namespace

ClientNetworkFilter::ClientNetworkFilter(const std::string& setting) : m_local(false) {
    size_t at = 0;
    bool any = false;
    while (at < setting.size()) {
        size_t end = setting.find_first_of(", \t", at);
        if (end == std::string::npos) end = setting.size();
        std::string entry = setting.substr(at, end - at);
        at = end + 1;
        if (entry.empty()) continue;
        any = true;
        if (entry == "local") {
            m_local = true;
            continue;
        }
        std::string address = entry;
        unsigned length = 32;
        size_t slash = entry.find('/');
        bool valid = true;
        if (slash != std::string::npos) {
            address = entry.substr(0, slash);
            std::string prefix = entry.substr(slash + 1);
            char* stop = nullptr;
            unsigned long parsed = strtoul(prefix.c_str(), &stop, 10);
            valid = !prefix.empty() && *stop == '\0' && parsed <= 32;
            length = static_cast<unsigned>(parsed);
        }
        in_addr parsedAddress;
        if (!valid || inet_pton(AF_INET, address.c_str(), &parsedAddress) != 1) {
            ZIDAD_DebugPrintf("client networks: '%s' is not a network; it allows nothing\n", entry.c_str());
            continue;
        }
        uint32_t mask = prefixMask(length);
        m_networks.push_back(Network{ntohl(parsedAddress.s_addr) & mask, mask});
    }
    if (!any) m_local = true;
}

bool ClientNetworkFilter::allows(const in_addr& address) const {
    uint32_t host = ntohl(address.s_addr);
    for (const Network& network : m_networks) {
        if ((host & network.mask) == network.address) return true;
    }
    if (!m_local) return false;
    if ((host >> 24) == 127) return true;
    return inOwnSubnet(host);
}

bool ClientNetworkFilter::inOwnSubnet(uint32_t address) {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return false;
    bool found = inSubnetOf(address, interfaces);
    freeifaddrs(interfaces);
    return found;
}

bool ClientNetworkFilter::inSubnetOf(uint32_t address, const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_netmask == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        uint32_t own = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
        // An interface without a netmask (0.0.0.0, as a point-to-point link may report) has no
        // subnet: its mask would match every address.
        if (mask == 0) continue;
        if ((own & mask) == (address & mask)) return true;
    }
    return false;
}
