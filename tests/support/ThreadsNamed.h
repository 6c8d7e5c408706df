// The threads of this process whose name begins with a prefix (the system cuts names at 15
// characters), read from /proc/self/task: for tests that check a thread was started or has ended.
#ifndef TESTS_SUPPORT_THREADSNAMED_H
#define TESTS_SUPPORT_THREADSNAMED_H

#include <dirent.h>

#include <fstream>
#include <string>

namespace testsupport {

inline unsigned threadsNamed(const std::string& prefix) {
    unsigned count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return 0;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        count += name.compare(0, prefix.size(), prefix) == 0;
    }
    closedir(tasks);
    return count;
}

}  // namespace testsupport

#endif
