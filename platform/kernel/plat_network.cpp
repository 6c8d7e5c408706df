/*
 * Compares the namespace text recorded in the root folder with the calling thread's own namespace
 * link; the first check that fails supplies the reason, and no reason means owned.
 */
#include "platform/kernel/plat_network.h"

#include "utilities/os/quolt_root.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

bool plat_network_owned(const char** why) {
    const char* reason = nullptr;
    if (quoltRootFolder().empty()) {
        reason = "no root folder is set, so this is the host's network";
    } else {
        char named[128] = {};
        FILE* file = fopen(quoltRootPath("/sys/quolt/net/namespace").c_str(), "r");
        bool read = file != nullptr && fgets(named, sizeof named, file) != nullptr;
        if (file != nullptr) fclose(file);
        // fgets keeps the line end, which the link text lacks, so it is cut before comparing.
        named[strcspn(named, "\r\n")] = '\0';
        char own[128] = {};
        // readlink writes no terminator, so one zeroed byte is held back.
        ssize_t length = readlink("/proc/thread-self/ns/net", own, sizeof own - 1);
        if (!read || named[0] == '\0') {
            reason = "no box network namespace is named in the root folder";
        } else if (length <= 0 || strcmp(own, named) != 0) {
            reason = "this is not the box's network namespace";
        }
    }
    if (why != nullptr) *why = reason;
    return reason == nullptr;
}
