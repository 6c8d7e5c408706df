#include "app/UKBrowserHelper.h"

#include "profile/ProfileHelper.h"
#include "profile/ProfileManager.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {
QuoltTracer s_tracer("app/portalapp", true);

const char* const kSection = "Config/Connectivity/Portal";

std::string profileTextOr(const char* key, const char* fallback) {
    char buffer[256] = {0};
    if (readProfileText(PROFILE_SOFTWARE, kSection, key, buffer, sizeof buffer - 1) && buffer[0] != '\0') return std::string(buffer);
    return fallback;
}

bool contains(const char* url, const std::string& part) { return url != nullptr && !part.empty() && std::strstr(url, part.c_str()) != nullptr; }

UKBrowserHelper s_helper;
}  // namespace

const char* const UKBrowserHelper::DEFAULT_PORTAL_DOMAIN = "portal.pradik.tv";
const char* const UKBrowserHelper::DEFAULT_BBC_DOMAIN = "bbc.co.uk";
const char* const UKBrowserHelper::DEFAULT_BBC_APPS_HOST = "bbctvapps";

std::string UKBrowserHelper::portalDomain() { return profileTextOr("PortalDomain", DEFAULT_PORTAL_DOMAIN); }
std::string UKBrowserHelper::bbcDomain() { return profileTextOr("BBCDomain", DEFAULT_BBC_DOMAIN); }
std::string UKBrowserHelper::bbcAppsHost() { return profileTextOr("BBCAppsHost", DEFAULT_BBC_APPS_HOST); }

std::string UKBrowserHelper::hostOf(const char* url) {
    if (url == nullptr) return std::string();
    std::string text = url;
    // A "://" after the first "/", "?" or "#" is in the path or query of an address without a
    // scheme, not the end of its scheme.
    const size_t scheme = text.find("://");
    const size_t start = scheme == std::string::npos || scheme > text.find_first_of("/?#") ? 0 : scheme + 3;
    const size_t end = text.find_first_of("/?#", start);
    std::string authority = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        return close == std::string::npos ? authority : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool UKBrowserHelper::isUrlPradikRelated(const char* url) { return contains(url, portalDomain() + "/"); }

bool UKBrowserHelper::isUrlBBCRelated(const char* url) {
    return contains(url, "iplayer") || contains(url, bbcDomain()) || contains(url, bbcAppsHost()) || contains(url, "catal");
}

UKBrowserHelper* getUKBrowserHelper() { return &s_helper; }
