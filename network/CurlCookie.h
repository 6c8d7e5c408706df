// Curl::Cookie: one cookie of a transfer's (or a share's) cookie store, and its exchange with
// libcurl as a Netscape cookie-file line: domain, include-subdomains ("TRUE"/"FALSE"), path,
// secure ("TRUE"/"FALSE"), expiry in decimal (0 for a session cookie), name and value, separated
// by tabs.
#ifndef NETWORK_CURLCOOKIE_H
#define NETWORK_CURLCOOKIE_H

#include "utilities/QuoltString.h"

namespace Curl {

class Cookie {
public:
    Cookie();
    Cookie(const quolt::String& name, const quolt::String& domain, const quolt::String& path, const quolt::String& value,
           int expiry, bool secure, bool includeSubdomains);

    const quolt::String& name() const { return m_name; }
    const quolt::String& value() const { return m_value; }
    const quolt::String& domain() const { return m_domain; }
    const quolt::String& path() const { return m_path; }
    int expiryDate() const { return m_expiry; }
    bool secure() const { return m_secure; }
    bool includeSubdomains() const { return m_includeSubdomains; }

    // Same name, path and domain (a single leading "." of either domain ignored).
    bool sameCookie(const Cookie& other) const;
    // From "name,domain/path": false (the cookie unchanged) without a comma after the first
    // character or a "/" after it; false too for a domain without a "."; true when name, domain
    // and path are all non-empty.
    bool createFromCookieIdentifier(const quolt::String& identifier, const quolt::String& value, int expiry, bool secure);
    // The Netscape line.
    void toCurlString(quolt::String* out) const;
    // Reads a Netscape line (fields at runs of white space, surrounding double quotes dropped;
    // the last field after the name is the value); false for a line that ends early.
    bool createFromCurlString(const char* line);

private:
    quolt::String m_name;
    quolt::String m_value;
    quolt::String m_domain;
    quolt::String m_path;
    int m_expiry;
    bool m_secure;
    bool m_includeSubdomains;
};

}  // namespace Curl

#endif
