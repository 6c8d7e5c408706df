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

bool UKBrowserHelper::isUrlPradikRelated(const char* url) { return contains(url, portalDomain() + "/"); }

bool UKBrowserHelper::isUrlBBCRelated(const char* url) {
    return contains(url, "iplayer") || contains(url, bbcDomain()) || contains(url, bbcAppsHost()) || contains(url, "catal");
}

UKBrowserHelper* getUKBrowserHelper() { return &s_helper; }
