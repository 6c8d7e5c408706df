#include "slx/acquisition/CustomNITContainer.h"

#include <cstring>
#include <new>

CustomNITContainer* CustomNITContainer::builder(unsigned length, const unsigned char* source) {
    if (source == nullptr) return new (std::nothrow) CustomNITContainer();
    unsigned char* copy = new (std::nothrow) unsigned char[length > 0 ? length : 1];
    if (copy == nullptr) return nullptr;
    if (length > 0) std::memcpy(copy, source, length);
    CustomNITContainer* container = new (std::nothrow) CustomNITContainer(length, copy);
    if (container == nullptr) delete[] copy;
    return container;
}
