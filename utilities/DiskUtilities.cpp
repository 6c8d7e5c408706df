#include "utilities/DiskUtilities.h"

#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("utilities/diskutilities", false);

unsigned DiskUtils_ExtractPath(const char* path, char* out) {
    const char* slash = strrchr(path, '/');
    unsigned length = slash != nullptr ? static_cast<unsigned>(slash - path) : 0;
    memmove(out, path, length);
    out[length] = '\0';
    return length;
}

uint64_t DiskUtils_convertKbToBytes(unsigned kb) { return static_cast<uint64_t>(kb) * 1024u; }
