#include "platform/kernel/plat_refusal.h"

#include "utilities/os/quolt_root.h"

#include <fstream>
#include <string>

bool plat_call_refused(const char* call, long argument) {
    if (call == nullptr || call[0] == '\0') return false;
    std::ifstream file(quoltRootPath((std::string("/sys/quolt/refuse/") + call).c_str()).c_str());
    if (!file) return false;
    bool listed = false;
    long value = 0;
    while (file >> value) {
        listed = true;
        if (value == argument) return true;
    }
    // A switch whose content is not a list of numbers refuses every argument.
    return !listed;
}
