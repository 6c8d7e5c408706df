#include "slx/acquisition/CridAuthority.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::atomic<AnyCridAuthoritySource*> s_source(nullptr);
std::mutex s_fallbackLock;
std::string s_fallback(CridAuthority::DEFAULT_FALLBACK);

}  // namespace

const char* const CridAuthority::DEFAULT_FALLBACK = "guide.invalid";

AnyCridAuthoritySource* CridAuthority::install(AnyCridAuthoritySource* source) { return s_source.exchange(source); }

bool CridAuthority::getAuthority(UString& authority, unsigned originalNetworkId, unsigned serviceId) {
    AnyCridAuthoritySource* source = s_source.load();
    return source != nullptr && source->getAuthority(authority, originalNetworkId, serviceId);
}

UString CridAuthority::fallbackAuthority() {
    std::lock_guard<std::mutex> lock(s_fallbackLock);
    return UString(s_fallback.c_str());
}

void CridAuthority::setFallbackAuthority(const UString& authority) {
    std::lock_guard<std::mutex> lock(s_fallbackLock);
    s_fallback.assign(authority.charArray(), authority.byteLength());
}
