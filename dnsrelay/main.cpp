// dns-relay: relays the DNS queries of programs on the box from 127.0.0.1 port 53 to the name
// server of the resolver file. No options, no output; it runs until killed. Exit status: -1 when
// a socket cannot be made, 0 when a port cannot be bound (another relay or server holds it).
#include "dnsrelay/DnsRelay.h"

namespace {

// In static storage: the relay allocates nothing.
DnsRelay g_relay;

}  // namespace

int main() {
    switch (g_relay.initialise()) {
    case DnsRelay::Start::NoSocket:
        return -1;
    case DnsRelay::Start::NoBind:
        return 0;
    case DnsRelay::Start::Ready:
        break;
    }
    g_relay.run();
    return 0;
}
