#include "slx/dsmcc/DsmccCustomFileAccess.h"

#include <atomic>

namespace {
std::atomic<AnyDsmccFileAccess*> s_accessor{nullptr};
}

void DsmccCustomFileAccess::install(AnyDsmccFileAccess* accessor) { s_accessor.store(accessor); }

AnyDsmccFileAccess* DsmccCustomFileAccess::installed() { return s_accessor.load(); }
