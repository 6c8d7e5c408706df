// UKBrowserHelper: the single URL helper of the program (getUKBrowserHelper()). Both tests are
// plain, case-sensitive substring searches anywhere in the URL; the URL is not parsed.
// - isUrlPradikRelated: the maker's portal domain followed by "/".
// - isUrlBBCRelated: "iplayer", the BBC's domain, the BBC's TV-applications host or "catal".
// The domains are software-profile texts of "Config/Connectivity/Portal" ("PortalDomain",
// "BBCDomain", "BBCAppsHost"), read on each call (the profile may be attached after the helper
// exists); a missing or empty text takes the built-in default. A null URL matches nothing.
// hostOf gives the host name of an address (what lies between "scheme://" and the path, query or
// fragment, without user information and port), for tests that must not look at a page's path.
// No data of its own: callable from any thread.
#ifndef APP_UKBROWSERHELPER_H
#define APP_UKBROWSERHELPER_H

#include "app/AnyUKBrowserHelper.h"

#include <string>

class UKBrowserHelper : public AnyUKBrowserHelper {
public:
    static const char* const DEFAULT_PORTAL_DOMAIN;
    static const char* const DEFAULT_BBC_DOMAIN;
    static const char* const DEFAULT_BBC_APPS_HOST;

    bool isUrlBBCRelated(const char* url) override;
    bool isUrlPradikRelated(const char* url) override;

    // The profile's texts, or their defaults.
    static std::string portalDomain();
    static std::string bbcDomain();
    static std::string bbcAppsHost();
    // The address's host name, as written ("" for a null address or none).
    static std::string hostOf(const char* url);
};

UKBrowserHelper* getUKBrowserHelper();

#endif
