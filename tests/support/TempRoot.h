// A root folder of the test's own: made under /tmp (or another base folder), named in QUOLT_ROOT while the object lives,
// removed with everything in it afterwards.
#ifndef TESTS_SUPPORT_TEMPROOT_H
#define TESTS_SUPPORT_TEMPROOT_H

#include "tests/support/TestRootFolder.h"

#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class TempRoot {
public:
    explicit TempRoot(const std::string& base = "/tmp") {
        std::string pattern = base + "/quolt_root_XXXXXX";
        const char* made = mkdtemp(&pattern[0]);
        m_path = made != nullptr ? made : "";
        m_rootVariable.set(m_path);
    }
    ~TempRoot() {
        m_rootVariable.restore();
        if (!m_path.empty()) nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    const std::string& path() const { return m_path; }
    // The path under the root of an absolute box path.
    std::string at(const std::string& boxPath) const { return m_path + boxPath; }
    // Makes a folder (and those above it) under the root.
    void makeFolder(const std::string& boxPath) const {
        std::string full = at(boxPath);
        for (size_t i = m_path.size() + 1; i <= full.size(); ++i) {
            if (i == full.size() || full[i] == '/') mkdir(full.substr(0, i).c_str(), 0755);
        }
    }

private:
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    static int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

    std::string m_path;
    RootVariable m_rootVariable;
};

#endif
