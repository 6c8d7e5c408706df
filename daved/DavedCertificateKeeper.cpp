/*
 * Loads TLS certificates from one folder into the engine and later answers its requests for a
 * client certificate. The initialise step stores the engine and parses the keys file into m_keys;
 * importCertificates depends on both, and first registers the trusted servers, then imports the
 * ".p12" files with the passwords found in m_keys. Each successful import becomes an entry in
 * m_entries with a number and the hosts from its key line. selectCertificate later searches those
 * entries by host and reports the number through the callback, with 0 standing for no certificate.
 */
#include "daved/DavedCertificateKeeper.h"

#include "utilities/QuoltTracer.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QuoltTracer s_tracer("daved/cert_keeper", 1, false);

// The variable is looked up on each call; when it is unset the result is "/certificates", a folder
// directly under the root.
std::string certificateFolder() {
    const char* dir = getenv("DAVED_DIR");
    return std::string(dir ? dir : "") + "/certificates";
}

// Reads a small file of the receiver's own: opened without following a link (nor waiting on a
// pipe) and checked on the open file itself, a regular file of the receiver's user with none of
// the `forbidden` mode bits. 1 read, 0 missing, -1 refused (traced, saying what it must be).
int readOwnFile(int folder, const std::string& path, const char* name, mode_t forbidden, const char* must,
                std::string& text) {
    // The name is resolved against `folder`: trustServers passes its open directory, so the lookup
    // stays in the folder it has just checked, while readKeys passes AT_FDCWD with a full path.
    int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return 0;
    struct stat info;
    // The order matters: info is filled by fstat, so the tests after it run when that succeeded.
    // With forbidden 022 a mode of 0644 passes (0644 & 022 = 0), while 0664 leaves 020 and is
    // refused; with 077 even 0640 is refused.
    bool own = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & forbidden) == 0 &&
               info.st_uid == geteuid() && info.st_size <= 65536;
    if (own) {
        // A read shorter than the size reported by fstat counts as refused, so callers never parse
        // a truncated file. An empty file reads 0 of 0 bytes and is accepted with empty text.
        text.assign(size_t(info.st_size), '\0');
        own = read(fd, &text[0], text.size()) == ssize_t(text.size());
    }
    if (fd >= 0) close(fd);
    if (!own) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s refused: it must be %s\n", path.c_str(), must));
        return -1;
    }
    return 1;
}

// A certificate file named in the servers file: a plain name of the folder.
bool plainName(const std::string& name) {
    // Any ".." refuses the name, even inside a longer one such as "a..pem".
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool hostName(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    // Colon and brackets admit a port or an IPv6 literal, such as "[::1]:8443". The cast is needed
    // because isalnum is undefined for negative char values.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr(".-:[]", c)) return false;
    return true;
}

}  // namespace

DavedCertificateKeeper& DavedCertificateKeeper::getInstance() {
    static DavedCertificateKeeper keeper;
    return keeper;
}

// Must run before importCertificates, which returns at once without an engine. The list is emptied
// here because an import only appends to it.
void DavedCertificateKeeper::initialise(GOGI_Daved* engine) {
    m_engine = engine;
    m_entries.clear();
    readKeys();
}

// The keys file holds passwords: only the receiver may read it.
void DavedCertificateKeeper::readKeys() {
    m_keys.clear();
    m_keysRead = false;
    std::string path = certificateFolder() + "/keys";
    std::string text;
    if (readOwnFile(AT_FDCWD, path, path.c_str(), 077, "a file only the receiver reads (0600)", text) != 1) return;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Without a '#' find gives npos and the whole line stays. The cut comes before the words
        // are split, so a password can hold neither '#' nor white space: "a.p12 pw#1 host" yields
        // the password "pw" and no hosts.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Key key;
        // A line with a file name alone is skipped; an empty password has to be written as "-".
        if (!(words >> key.fileName >> key.password)) continue;
        if (key.password == "-") key.password.clear();
        for (std::string host; words >> host;) key.hosts.push_back(host);
        m_keys.push_back(key);
    }
    // Set even when no line gave a key: it tells that the file was accepted, not that it had
    // content.
    m_keysRead = true;
}

// The servers file decides whom the receiver trusts: it is read only from a folder and a file
// that no one but the receiver may change, and each certificate it names must be such a file of
// that folder too.
void DavedCertificateKeeper::trustServers() {
    m_trustedServers = 0;
    std::string folder = certificateFolder();
    std::string path = folder + "/servers";
    // The descriptor stays open to the end, so the checks on the folder, the servers file and the
    // certificates all refer to the same directory; each return after this point has to close it.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        if (errno != ENOENT)
            trace_output(&s_tracer, 1, 1, 0,
                         trace_string("%s refused: it must be a folder of the receiver's, not a link\n", folder.c_str()));
        return;
    }
    const char* must = "a file of the receiver's that no one else may change (not group or others writable)";
    struct stat info;
    if (fstat(dir, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & 022) != 0) {
        // The refusal is traced when there is a servers file to ignore; a folder without one is
        // passed over silently.
        if (faccessat(dir, "servers", F_OK, AT_SYMLINK_NOFOLLOW) == 0)
            trace_output(&s_tracer, 1, 1, 0, trace_string("%s refused: its folder must be the receiver's and not group "
                                                           "or others writable\n", path.c_str()));
        close(dir);
        return;
    }
    std::string text;
    if (readOwnFile(dir, path, "servers", 022, must, text) != 1) {
        close(dir);
        return;
    }
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines count too, so the number in a trace is the line's position in
        // the file.
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        std::vector<std::string> hosts;
        bool hostsGood = true;
        for (std::string host; words >> host;) {
            // One bad host refuses the whole line, including its good hosts.
            hostsGood = hostsGood && hostName(host);
            hosts.push_back(host);
        }
        struct stat file;
        const char* fault = nullptr;
        // The name is checked before fstatat uses it, so nothing outside the folder is looked up.
        // A link is examined as itself and then fails the regular file test.
        if (!plainName(name))
            fault = "the certificate must be a plain name of the folder";
        else if (hosts.empty() || !hostsGood)
            fault = "it needs host names after the certificate (letters, digits and \".-:[]\")";
        else if (fstatat(dir, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
            fault = "no such certificate";
        else if (!S_ISREG(file.st_mode) || file.st_uid != geteuid() || (file.st_mode & 022) != 0)
            fault = "the certificate must be a file of the receiver's that no one else may change";
        if (fault) {
            trace_output(&s_tracer, 1, 1, 0, trace_string("%s line %d refused: %s\n", path.c_str(), number, fault));
            continue;
        }
        std::string certificate = folder + "/" + name;
        for (const std::string& host : hosts) {
            // Hosts are registered one by one, and a failure skips just that host: three hosts
            // with one failure add 2 to m_trustedServers.
            if (op_trust_server_certificate(m_engine, certificate.c_str(), host.c_str()) != 0) continue;
            ++m_trustedServers;
            trace_output(&s_tracer, 3, 1, 0, trace_string("server certificate %s trusted for %s\n", name.c_str(),
                                                           host.c_str()));
        }
    }
    close(dir);
}

// Takes the first key line with this file name. Without a match password keeps its value, which is
// why importCertificates passes in a fresh, empty string.
bool DavedCertificateKeeper::getPasswordForCertificate(const quolt::String& fileName, quolt::String& password) const {
    for (const Key& key : m_keys)
        if (fileName.compare(key.fileName.c_str()) == 0 && fileName.length() == key.fileName.size()) {
            password = key.password.c_str();
            return true;
        }
    return false;
}

void DavedCertificateKeeper::addCertificateToList(int id, const quolt::String& fileName, const quolt::String& password) {
    DavedCertificateEntry entry;
    entry.fileName = fileName;
    entry.password = password;
    entry.id = id;
    // The loop runs on after a match, so the hosts of the last matching line stay. An entry
    // without a key line has no hosts, and selectCertificate never picks it.
    for (const Key& key : m_keys)
        if (fileName.compare(key.fileName.c_str()) == 0 && fileName.length() == key.fileName.size()) entry.hosts = key.hosts;
    m_entries.push_back(entry);
}

void DavedCertificateKeeper::importCertificates() {
    if (!m_engine) return;
    // Comes before the manager is created, so the servers are trusted even if that fails.
    trustServers();
    GOGI_CertificateManager* manager = nullptr;
    if (op_create_certificate_manager(m_engine, 0, &manager) != 0 || !manager) return;
    std::string folder = certificateFolder();
    if (DIR* d = opendir(folder.c_str())) {
        // Numbering starts at 1 because 0 means no certificate in the answers. It advances after a
        // successful import, so a failed file leaves no gap.
        int next = 1;
        while (dirent* entry = readdir(d)) {
            size_t length = std::strlen(entry->d_name);
            if (length < 4 || length > 255 || strcasecmp(entry->d_name + length - 4, ".p12") != 0) continue;
            if (folder.size() + length + 2 >= 1025) break;
            quolt::String password;
            getPasswordForCertificate(entry->d_name, password);
            std::string path = folder + (folder.back() == '/' ? "" : "/") + entry->d_name;
            if (op_import_certificate_noninteractive(manager, path.c_str(), password.charArray(), 1, 1) == 0)
                addCertificateToList(next++, entry->d_name, password);
        }
        closedir(d);
    }
    op_close_certificate_manager(manager, 1);
}

// If entry 1 is bound to host a and entry 2 to a and b, a request from a gets 1, b gets 2 and c
// gets 0. The callback is called even without a match, so the request is still answered.
bool DavedCertificateKeeper::selectCertificate(AnswerCallback callback, void* userDatum, const quolt::String& host) {
    int id = 0;
    for (const DavedCertificateEntry& entry : m_entries) {
        for (const std::string& bound : entry.hosts)
            if (host.compare(bound.c_str()) == 0 && host.length() == bound.size()) id = entry.id;
        if (id) break;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("client certificate %d for %s\n", id, host.charArray()));
    if (callback) callback(userDatum, 1, 1, id);
    return true;
}

// Reports 0 at once, without consulting the entries.
bool DavedCertificateKeeper::browseCertificate(AnswerCallback callback, void* userDatum, const quolt::String&) {
    if (callback) callback(userDatum, 1, 1, 0);
    return true;
}
