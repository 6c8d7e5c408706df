#include "tests/fuzz/FuzzTargets.h"

#include "mheg/host/MhegAuthTlsProvider.h"
#include "mheg/host/MhegIcAccessRules.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

unsigned fuzzMhegAuthFiles(const uint8_t* data, size_t size) {
    unsigned length = size > 0xffffffu ? 0xffffffu : static_cast<unsigned>(size);
    unsigned h = 0;
    // The bytes as a server list: every entry is a URL prefix ending in "/" that names a web
    // scheme, and decides for a URL made of itself.
    MhegAuthServers servers;
    servers.parse(data, length);
    for (unsigned i = 0; i < servers.nbServers(); ++i) {
        std::string url = servers.getServerUrl(i);
        require(!url.empty() && url.back() == '/');
        require(url.find("http://") != std::string::npos || url.find("https://") != std::string::npos);
        require(url.find('\n') == std::string::npos && url.find('#') == std::string::npos);
        require(servers.getServerAccess((url + "x").c_str()) != MhegAuthServers::NotListed);
        h = h * 31u + static_cast<unsigned>(url.size());
    }
    // The bytes as a TLS certificate file: a certificate lies inside the file.
    std::string der;
    if (MhegAuthTlsCertificates::parse(data, length, &der)) {
        require(!der.empty() && der.size() + 5 <= length);
        require(std::memcmp(der.data(), data + 5, der.size()) == 0);
        h = h * 31u + static_cast<unsigned>(der.size());
    }
    return h;
}
