// The installed host behind the free service-list functions.
#include "ivra/diru/DiruServiceIndex.h"

#include "slx/dsmcc/AnyDiruHost.h"

#include <atomic>

namespace {
std::atomic<AnyDiruHost*> g_serviceHost{nullptr};
}

void DIRU_SetServiceHost(AnyDiruHost* host) { g_serviceHost.store(host); }

AnyDiruHost* DIRU_InstalledHost() { return g_serviceHost.load(); }

// The host pointer is loaded once, so the test and the call use the same host even if another is
// installed in between. Index 0 is answered here without asking the host.
bool DIRU_SIGetDVBService(int serviceIndex, DIRU_DVBService* service) {
    AnyDiruHost* host = g_serviceHost.load();
    if (host == nullptr || service == nullptr || serviceIndex == 0) return false;
    return host->siGetDVBService(serviceIndex, *service);
}

bool DIRU_SIGetDVBServiceIndex(const DIRU_DVBService* service, int* index) {
    if (service == nullptr || index == nullptr) return false;
    AnyDiruHost* host = g_serviceHost.load();
    // -1 is written here so that a caller who ignores the result still sees no service.
    if (host == nullptr) {
        *index = -1;
        return false;
    }
    return host->siGetDVBServiceIndex(service, index);
}
