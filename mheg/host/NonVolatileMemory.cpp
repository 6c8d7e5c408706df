#include "mheg/host/NonVolatileMemory.h"

#include "ivra/diru/DiruNvm.h"

namespace {

int visitCallback(const char* name, void* context) {
    auto* visitor = static_cast<AnyNonVolatileMemoryVisitor*>(context);
    return visitor != nullptr && visitor->visitFile(name) ? 1 : 0;
}

}  // namespace

NonVolatileMemory::NonVolatileMemory(const char* prefix, unsigned capacity)
    : m_prefix(prefix != nullptr ? std::string(prefix).substr(0, 31) : std::string()), m_capacity(capacity) {}

std::string NonVolatileMemory::pathFileName(const char* name) const {
    if (m_prefix.empty()) return name;
    return m_prefix + (name[0] == '/' ? "" : "/") + name;
}

unsigned char* NonVolatileMemory::read(const char* name, unsigned& length) {
    length = 0;
    if (name == nullptr || name[0] == '\0') return nullptr;
    int size = 0;
    unsigned char* buffer = DIRU_NvmFileRead(pathFileName(name).c_str(), &size);
    if (buffer != nullptr) length = unsigned(size);
    return buffer;
}

bool NonVolatileMemory::write(const char* name, const void* data, unsigned length) {
    if (name == nullptr || name[0] == '\0') return false;
    return DIRU_NvmFileWrite(pathFileName(name).c_str(), data, length) == 1;
}

bool NonVolatileMemory::erase(const char* name) {
    if (name == nullptr) return false;
    return DIRU_NvmFileErase(pathFileName(name).c_str()) == 1;
}

bool NonVolatileMemory::exists(const char* name) {
    if (name == nullptr) return false;
    return DIRU_NvmFileExists(pathFileName(name).c_str()) == 1;
}

void NonVolatileMemory::freeBuffer(unsigned char* buffer) { DIRU_NvmReleaseFileBuffer(buffer); }

unsigned NonVolatileMemory::getSpaceAvailable() {
    unsigned long long used = DIRU_NvmSpaceUsed(m_prefix.empty() ? nullptr : m_prefix.c_str());
    return used >= m_capacity ? 0 : unsigned(m_capacity - used);
}

bool NonVolatileMemory::clear(unsigned bytes) {
    return DIRU_NvmClear(m_prefix.empty() ? nullptr : m_prefix.c_str(), bytes) == 1;
}

bool NonVolatileMemory::accept(AnyNonVolatileMemoryVisitor* visitor) {
    return DIRU_NvmEnumerate(m_prefix.empty() ? nullptr : m_prefix.c_str(), &visitCallback, visitor) == 1;
}
