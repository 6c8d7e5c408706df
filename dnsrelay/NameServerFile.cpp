#include "dnsrelay/NameServerFile.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

const char kFile[] = "/tmp/resolv.conf";
const char kKeyword[] = "nameserver";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

NameServerFile::NameServerFile() : m_path() {}

bool NameServerFile::initialise() {
    // The root folder without its trailing slashes; "/" alone names the box's own paths.
    const char* root = getenv("QUOLT_ROOT");
    size_t rootLength = root == nullptr ? 0 : strlen(root);
    while (rootLength > 0 && root[rootLength - 1] == '/') --rootLength;
    if (rootLength + sizeof kFile > sizeof m_path) {
        m_path[0] = '\0';
        return false;
    }
    if (rootLength > 0) memcpy(m_path, root, rootLength);
    memcpy(m_path + rootLength, kFile, sizeof kFile);
    return true;
}

bool NameServerFile::readLine(const char* line, bool* usable, uint32_t* server) {
    while (isBlank(*line)) ++line;
    const size_t keyword = sizeof kKeyword - 1;
    if (strncmp(line, kKeyword, keyword) != 0 || !isBlank(line[keyword])) return false;
    const char* value = line + keyword;
    while (isBlank(*value)) ++value;
    in_addr address = {};
    // 127.0.0.1 is the relay itself, and so is 0.0.0.0 (this host): forwarding there would loop.
    *usable = inet_aton(value, &address) != 0 && address.s_addr != htonl(INADDR_LOOPBACK) &&
              address.s_addr != htonl(INADDR_ANY);
    if (*usable) *server = address.s_addr;
    return true;
}

NameServerFile::Found NameServerFile::read(uint32_t* server) const {
    if (m_path[0] == '\0') return Found::Unreadable;
    int file = open(m_path, O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (file < 0) return Found::Unreadable;

    Found found = Found::NoEntry;
    char chunk[kLine];
    char line[kLine];
    size_t length = 0;
    bool tooLong = false;  // the line overflowed the buffer: no entry is that long, it is skipped
    size_t total = 0;
    bool more = true;
    while (more && found != Found::Usable) {
        ssize_t count = 0;
        if (total < kMostBytes) {
            count = ::read(file, chunk, sizeof chunk);
            if (count < 0) count = 0;
            total += static_cast<size_t>(count);
        }
        more = count > 0;
        // At the end of the data the last line ends too, with or without its line break.
        size_t end = more ? static_cast<size_t>(count) : 1;
        for (size_t i = 0; i < end && found != Found::Usable; ++i) {
            bool lineEnds = !more || chunk[i] == '\n' || chunk[i] == '\r';
            if (!lineEnds) {
                if (length + 1 < sizeof line) {
                    line[length++] = chunk[i];
                } else {
                    tooLong = true;
                }
                continue;
            }
            line[length] = '\0';
            bool usable = false;
            if (!tooLong && readLine(line, &usable, server)) found = usable ? Found::Usable : Found::NoneUsable;
            length = 0;
            tooLong = false;
        }
    }
    close(file);
    return found;
}
