/*
 * Decides whether a URL may be fetched and at which authentication level, by matching it against a
 * server list read from the trusted file system. A query goes through urlAuthenticationLevel() to
 * servers(), which reads and parses the list when it is marked stale and otherwise returns the
 * cached one. The parsed list is shared as an immutable object, so matching runs outside the lock
 * and a caller's copy survives a reload.
 */
#include "mheg/host/MhegIcAccessRules.h"

#include "mheg/host/MhegAuthObjects.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("mheg_auth_servers", false);

void MhegAuthServers::parse(const unsigned char* bytes, unsigned length) {
    m_entries.clear();
    if (bytes == nullptr) return;
    bool inComment = false, inEntry = false;
    std::string entry;
    for (unsigned i = 0; i < length; ++i) {
        char c = static_cast<char>(bytes[i]);
        // A "#" ends an entry wherever it stands, even within a URL; the text before it is still
        // added.
        if (c == '#') {
            if (inEntry) addEntry(entry);
            inEntry = false;
            entry.clear();
            inComment = true;
        } else if (inComment) {
            if (c == '\n') inComment = false;
        } else if (!inEntry) {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') {
                inEntry = true;
                entry.assign(1, c);
            }
        } else if (c == '\n') {
            addEntry(entry);
            inEntry = false;
            entry.clear();
        } else {
            entry.push_back(c);
        }
    }
    // The last line may lack its newline.
    if (inEntry) addEntry(entry);
}

void MhegAuthServers::addEntry(const std::string& entry) {
    if (entry.empty()) return;
    if (entry.find("http://") == std::string::npos && entry.find("https://") == std::string::npos) return;
    // The final slash makes the prefix comparison stop at a whole name: an entry for host "abc"
    // would otherwise also match host "abcd".
    m_entries.push_back(entry.back() == '/' ? entry : entry + "/");
}

std::string MhegAuthServers::getServerUrl(unsigned i) const {
    if (i >= m_entries.size()) return std::string();
    const std::string& entry = m_entries[i];
    return entry[0] == '!' ? entry.substr(1) : entry;
}

// Entries are tried in file order with a case-sensitive prefix comparison, so a marked entry for a
// subdirectory takes effect only when it stands before an unmarked entry for its parent.
MhegAuthServers::Access MhegAuthServers::getServerAccess(const char* url) const {
    if (url == nullptr) return NotListed;
    for (const std::string& entry : m_entries) {
        bool marked = entry[0] == '!';
        const char* prefix = entry.c_str() + (marked ? 1 : 0);
        if (std::strncmp(url, prefix, std::strlen(prefix)) == 0) return marked ? Marked : Listed;
    }
    return NotListed;
}

bool MhegIcHttpRedirectPermission::allowRedirection(unsigned int redirectCount, long responseCode) {
    // The count is of the redirects followed so far: the tenth is refused.
    if (redirectCount + 1 > 9) return false;
    // Other 3xx codes, such as 304, are not followed.
    return responseCode == 301 || responseCode == 302 || responseCode == 303 || responseCode == 305 || responseCode == 307;
}

MhegIcAccessRules::MhegIcAccessRules(AnyMhegFilesystem* trusted, unsigned readWaitMs)
    : m_trusted(trusted), m_readWaitMs(readWaitMs) {}

MhegIcAccessRules::~MhegIcAccessRules() = default;

bool MhegIcAccessRules::initialise() { return m_lock.initialise(); }

void MhegIcAccessRules::setTrustedFileSystem(AnyMhegFilesystem* trusted) {
    ZidadMutexLock hold(m_lock);
    m_trusted = trusted;
    // The held list came from the previous file system and must not answer for the new one.
    m_servers.reset();
    m_stale = true;
}

void MhegIcAccessRules::forceValidation() {
    ZidadMutexLock hold(m_lock);
    m_stale = true;
}

// The lock is held during the read, so concurrent callers wait for the one read instead of each
// starting their own; setTrustedFileSystem() and forceValidation() wait as well.
std::shared_ptr<const MhegAuthServers> MhegIcAccessRules::servers() {
    if (!m_lock.isInitialised()) return nullptr;
    ZidadMutexLock hold(m_lock);
    if (!m_stale) return m_servers;
    // Cleared before the read so that a missing file is remembered too: later queries get null at
    // once, without another wait, until forceValidation() or a new file system. Only a reader that
    // fails to initialise sets the mark again, so that the next query retries.
    m_stale = false;
    m_servers.reset();
    if (m_trusted == nullptr) return nullptr;
    MhegAuthObjectReader reader(m_trusted, m_readWaitMs);
    if (!reader.initialise()) {
        m_stale = true;
        return nullptr;
    }
    const AnyDataBuffer* file = reader.get(MhegAuthServers::path());
    if (file == nullptr) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("no server list: every URL refused\n"));
        return nullptr;
    }
    std::shared_ptr<MhegAuthServers> list = std::make_shared<MhegAuthServers>();
    list->parse(file->buffer(), file->size());
    m_servers = list;
    return m_servers;
}

int MhegIcAccessRules::urlAuthenticationLevel(const char* url) {
    if (url == nullptr) return NoAccess;
    std::shared_ptr<const MhegAuthServers> list = servers();
    // A null list counts as NotListed, so a failed read refuses access instead of granting it.
    switch (list ? list->getServerAccess(url) : MhegAuthServers::NotListed) {
    case MhegAuthServers::Listed:
        return AllAuthenticated;
    case MhegAuthServers::Marked:
        return ApplicationsAuthenticated;
    default:
        return std::strcmp(url, "http://") == 0 ? NoAuthentication : NoAccess;
    }
}

bool MhegIcAccessRules::allowURL(const char* url) { return urlAuthenticationLevel(url) != NoAccess; }

bool MhegIcAccessRules::allowRedirectedURL(const char* url) { return allowURL(url); }

bool MhegIcAccessRules::allowRedirection(unsigned int redirectCount, long responseCode) {
    return m_redirects.allowRedirection(redirectCount, responseCode);
}
