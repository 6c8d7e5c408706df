#include "mheg/host/MhegStorageProviders.h"

#include <cstring>

namespace {
bool isRam(const char* name) { return name != nullptr && std::strncmp(name, "ram://", 6) == 0; }
}  // namespace

AnyMhegStorage* BasicMhegStorageProvider::getStorage(const char* name) { return isRam(name) ? &m_ram : nullptr; }

AnyMhegStorage* DualMhegStorageProvider::getStorage(const char* name) {
    if (name == nullptr) return nullptr;
    return isRam(name) ? static_cast<AnyMhegStorage*>(&m_ram) : m_other;
}
