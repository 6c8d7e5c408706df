#include "tests/fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

namespace {

std::string g_folder;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void removeFolder() { nftw(g_folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

}  // namespace

// One folder for the whole run (libFuzzer runs every input in the same process), removed when
// the process ends normally.
const char* fuzzRootFolder() {
    static const bool made = [] {
        char pattern[] = "/tmp/quolt-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        g_folder = pattern;
        setenv("QUOLT_ROOT", g_folder.c_str(), 1);
        atexit(removeFolder);
        return true;
    }();
    return made ? g_folder.c_str() : "/tmp";
}
