#include "utilities/os/quolt_root.h"

#include <cstdlib>
#include <cstring>

std::string quoltRootFolder() {
    const char* root = getenv("QUOLT_ROOT");
    if (root == nullptr) return std::string();
    std::string folder(root);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/") folder.clear();
    return folder;
}

std::string quoltRootPath(const char* absolutePath) {
    if (absolutePath == nullptr) return std::string();
    if (absolutePath[0] != '/') return std::string(absolutePath);
    return quoltRootFolder() + absolutePath;
}

bool quoltRootPath(const char* absolutePath, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return false;
    std::string path = quoltRootPath(absolutePath);
    if (path.size() + 1 > outSize) {
        out[0] = '\0';
        return false;
    }
    memcpy(out, path.c_str(), path.size() + 1);
    return true;
}
