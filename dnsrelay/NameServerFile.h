// The resolver file the network set-up writes, "/tmp/resolv.conf" (under the root folder named by
// QUOLT_ROOT when that is set): the relay forwards to the first usable name server it lists.
//
// A line counts when, after any blanks, it begins with "nameserver" and a blank; the address after
// it (up to the line's end) is read as inet_aton reads it. Lines that begin with "#" or ";" are
// comments. The first entry whose address reads and is neither 127.0.0.1 nor 0.0.0.0 (both the
// relay itself) is the name server. Lines are read whole however long the file is, up to 64 KiB.
#ifndef DNSRELAY_NAMESERVERFILE_H
#define DNSRELAY_NAMESERVERFILE_H

#include <climits>
#include <cstddef>
#include <cstdint>

class NameServerFile {
public:
    enum class Found {
        Unreadable,  // the file could not be opened or made
        NoEntry,     // no "nameserver" line at all
        NoneUsable,  // only entries naming the relay itself or no address
        Usable,      // *server holds the name server's address
    };

    NameServerFile();

    // Builds the file's path from QUOLT_ROOT; false when it does not fit.
    bool initialise();

    // Reads the file, creating it empty when it is missing.
    Found read(uint32_t* server) const;

    const char* path() const { return m_path; }

    // One line without its line end: true when it is a "nameserver" entry; then *usable tells
    // whether its address reads and is not the relay's own, and *server holds it when it is.
    static bool readLine(const char* line, bool* usable, uint32_t* server);

private:
    static constexpr size_t kLine = 512;
    static constexpr size_t kMostBytes = 64 * 1024;

    char m_path[PATH_MAX];
};

#endif
