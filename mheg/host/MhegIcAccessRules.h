// The interaction channel's access rules: which URLs the engine's transfers may fetch and which
// redirects they may follow, and how far the files of a URL must be authenticated. The broadcast's
// server list "DSM://auth.servers", read from the trusted (carousel) file system, decides: a URL
// below a listed server needs authentication of everything (level 2), below a server listed with
// a leading "!" of application and scene files only (level 1); every other URL is refused (3),
// and so is every URL while there is no list, except the bare "http://" (0).
//
// MhegAuthServers: the parsed list. One entry per line, "#" comments to the end of the line,
// leading white space skipped; an entry is kept only when it holds "http://" or "https://"
// somewhere, and gets a final "/" when it has none.
//
// Threads: the level is asked from the HTTP file system's thread, the authentication layer and the
// resident programs; the list is read and cached under the rules' own lock, and a wait for the
// carousel is bounded (MhegSynchronousFileOpener).
#ifndef MHEG_HOST_MHEGICACCESSRULES_H
#define MHEG_HOST_MHEGICACCESSRULES_H

#include "network/CurlAnyHttpRedirectPermission.h"
#include "network/CurlAnyURLAccessPermission.h"
#include "utilities/ZidadMutex.h"

#include <memory>
#include <string>
#include <vector>

class AnyMhegFilesystem;

class MhegAuthServers {
public:
    enum Access { NotListed = 0, Listed = 1, Marked = 2 };
    static const char* path() { return "DSM://auth.servers"; }

    void parse(const unsigned char* bytes, unsigned length);
    unsigned nbServers() const { return static_cast<unsigned>(m_entries.size()); }
    // Entry i without its "!".
    std::string getServerUrl(unsigned i) const;
    // The first entry that begins the URL decides.
    Access getServerAccess(const char* url) const;

private:
    void addEntry(const std::string& entry);
    std::vector<std::string> m_entries;
};

// Redirects: at most 9, and only for 301, 302, 303, 305 and 307.
class MhegIcHttpRedirectPermission : public Curl::AnyHttpRedirectPermission {
public:
    bool allowRedirection(unsigned int redirectCount, long responseCode) override;
};

class MhegIcAccessRules : public Curl::AnyURLAccessPermission, public Curl::AnyHttpRedirectPermission {
public:
    enum Level { NoAuthentication = 0, ApplicationsAuthenticated = 1, AllAuthenticated = 2, NoAccess = 3 };

    explicit MhegIcAccessRules(AnyMhegFilesystem* trusted = nullptr, unsigned readWaitMs = 30000);
    ~MhegIcAccessRules() override;

    bool initialise();
    void setTrustedFileSystem(AnyMhegFilesystem* trusted);

    int urlAuthenticationLevel(const char* url);
    int getAuthenticationLevel(const char* url) { return urlAuthenticationLevel(url); }

    bool allowURL(const char* url) override;
    bool allowRedirectedURL(const char* url) override;
    bool allowRedirection(unsigned int redirectCount, long responseCode) override;

    // The list is read again at its next use.
    void forceValidation();
    void onAutoBoot() { forceValidation(); }
    void onGotDataService() { forceValidation(); }

private:
    MhegIcAccessRules(const MhegIcAccessRules&) = delete;
    MhegIcAccessRules& operator=(const MhegIcAccessRules&) = delete;
    // The list, read when none is held or a validation was asked for; null when there is none.
    std::shared_ptr<const MhegAuthServers> servers();

    ZidadMutex m_lock;
    AnyMhegFilesystem* m_trusted;
    unsigned m_readWaitMs;
    std::shared_ptr<const MhegAuthServers> m_servers;
    bool m_stale = true;
    MhegIcHttpRedirectPermission m_redirects;
};

#endif
