#include "slx/acquisition/CridAuthority.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::atomic<AnyCridAuthoritySource*> s_source(nullptr);
std::mutex s_fallbackLock;
std::string s_fallback(CridAuthority::DEFAULT_FALLBACK);
std::mutex s_addedLock;
std::vector<AnyCridAuthoritySource*> s_added;  // oldest first
AnyCridAuthoritySource* s_beforeAdded = nullptr;

}  // namespace

const char* const CridAuthority::DEFAULT_FALLBACK = "guide.invalid";

AnyCridAuthoritySource* CridAuthority::install(AnyCridAuthoritySource* source) { return s_source.exchange(source); }

void CridAuthority::add(AnyCridAuthoritySource* source) {
    if (source == nullptr) return;
    std::lock_guard<std::mutex> lock(s_addedLock);
    AnyCridAuthoritySource* previous = s_source.exchange(source);
    if (s_added.empty()) s_beforeAdded = previous;
    s_added.push_back(source);
}

void CridAuthority::remove(AnyCridAuthoritySource* source) {
    std::lock_guard<std::mutex> lock(s_addedLock);
    for (auto it = s_added.begin(); it != s_added.end(); ++it) {
        if (*it == source) {
            s_added.erase(it);
            break;
        }
    }
    AnyCridAuthoritySource* next = s_added.empty() ? s_beforeAdded : s_added.back();
    // Only the removed look-up is replaced: one installed since stays.
    s_source.compare_exchange_strong(source, next);
}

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
