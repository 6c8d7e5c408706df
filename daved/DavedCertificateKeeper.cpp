#include "daved/DavedCertificateKeeper.h"

#include "utilities/QuoltTracer.h"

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

std::string certificateFolder() {
    const char* dir = getenv("DAVED_DIR");
    return std::string(dir ? dir : "") + "/certificates";
}

}  // namespace

DavedCertificateKeeper& DavedCertificateKeeper::getInstance() {
    static DavedCertificateKeeper keeper;
    return keeper;
}

void DavedCertificateKeeper::initialise(GOGI_Daved* engine) {
    m_engine = engine;
    m_entries.clear();
    readKeys();
}

// The keys file, opened without following a link and checked on the open file itself.
void DavedCertificateKeeper::readKeys() {
    m_keys.clear();
    m_keysRead = false;
    std::string path = certificateFolder() + "/keys";
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) != 0 || info.st_uid != geteuid() ||
        info.st_size > 65536) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s refused: it must be a file only the receiver reads (0600)\n",
                                                       path.c_str()));
        close(fd);
        return;
    }
    std::string text(size_t(info.st_size), '\0');
    ssize_t got = read(fd, &text[0], text.size());
    close(fd);
    if (got != ssize_t(text.size())) return;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Key key;
        if (!(words >> key.fileName >> key.password)) continue;
        if (key.password == "-") key.password.clear();
        for (std::string host; words >> host;) key.hosts.push_back(host);
        m_keys.push_back(key);
    }
    m_keysRead = true;
}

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
    for (const Key& key : m_keys)
        if (fileName.compare(key.fileName.c_str()) == 0 && fileName.length() == key.fileName.size()) entry.hosts = key.hosts;
    m_entries.push_back(entry);
}

void DavedCertificateKeeper::importCertificates() {
    if (!m_engine) return;
    GOGI_CertificateManager* manager = nullptr;
    if (op_create_certificate_manager(m_engine, 0, &manager) != 0 || !manager) return;
    std::string folder = certificateFolder();
    if (DIR* d = opendir(folder.c_str())) {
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

bool DavedCertificateKeeper::browseCertificate(AnswerCallback callback, void* userDatum, const quolt::String&) {
    if (callback) callback(userDatum, 1, 1, 0);
    return true;
}
