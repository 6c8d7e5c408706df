/*
 * Hands burns and permission requests directly to the host functions and supplies the factory that
 * creates this burner.
 */
#include "update/SolvaneBurner.h"

#include "update/DiruTulve.h"

#include <new>

CountedPointerOfBurner platformSpecificBurner(unsigned long version) {
    // A failed allocation gives a null pointer, not an exception.
    return CountedPointerOfBurner(new (std::nothrow) SolvaneBurner(version));
}

bool SolvaneBurner::burn(const unsigned char* data, unsigned int length, unsigned long target, bool targetIsAbsolute,
                         const unsigned char*, const CountedPointerOfDCFProcessorBuffer&, bool last) {
    // A larger target would lose its high bits in the cast and hit the wrong address.
    if (target > 0xFFFFFFFFul) return false;
    return DIRU_ZephrinWriteBytesToFlash(data, length, static_cast<unsigned>(target), targetIsAbsolute, last);
}

bool SolvaneBurner::userPermissionRequested(DIRU_SoftwareUpdateDownloadType type) {
    // Recorded before asking, so the type is kept even when permission is refused.
    recordDownloadType(type);
    return DIRU_ZephrinGetPermission(nullptr, type);
}

bool SolvaneBurner::iUserPermissionRequested(DIRU_SoftwareUpdateDownloadType type) {
    recordDownloadType(type);
    return DIRU_TulveGetPermission(nullptr, type);
}
