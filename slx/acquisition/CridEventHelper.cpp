#include "slx/acquisition/CridEventHelper.h"

#include <atomic>

namespace {

std::atomic<AnyCridAuthoritySource*> s_source(nullptr);

}  // namespace

AnyCridAuthoritySource* CridEventHelper::install(AnyCridAuthoritySource* source) { return s_source.exchange(source); }

bool CridEventHelper::getAuthority(UString& authority, unsigned originalNetworkId, unsigned serviceId) {
    AnyCridAuthoritySource* source = s_source.load();
    return source != nullptr && source->getAuthority(authority, originalNetworkId, serviceId);
}
