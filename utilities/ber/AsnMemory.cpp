// The receiver's memory hooks of the BER run-time library: plain heap blocks.
#include "utilities/ber/BerRuntime.h"

#include <new>

void* asnAlloc(size_t size) { return new (std::nothrow) unsigned char[size]; }

void asnFree(void* p) { delete[] static_cast<unsigned char*>(p); }
