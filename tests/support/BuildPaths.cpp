/*
 * Looks a name up by scanning the registered tables in registration order, so the first match
 * wins; a full table array and an unknown name both print a message and abort.
 */
#include "tests/support/BuildPaths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The registered tables; written only by static initialisation, before main.
struct Table {
    const BuildPathEntry* entries;
    size_t count;
};
// Zeroed before any constructor runs, so registrations from other source files may come in any
// order.
Table g_tables[8];
size_t g_tableCount = 0;

}  // namespace

BuildPathRegistration::BuildPathRegistration(const BuildPathEntry* entries, size_t count) {
    if (g_tableCount == sizeof g_tables / sizeof g_tables[0]) {
        fprintf(stderr, "too many build path tables in one program\n");
        abort();
    }
    g_tables[g_tableCount++] = Table{entries, count};
}

const char* quoltBuildPath(const char* name) {
    for (size_t t = 0; t < g_tableCount; ++t) {
        for (size_t i = 0; i < g_tables[t].count; ++i) {
            if (strcmp(g_tables[t].entries[i].name, name) == 0) return g_tables[t].entries[i].path;
        }
    }
    fprintf(stderr, "the build gave this program no path named %s\n", name);
    abort();
}
