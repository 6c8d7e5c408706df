/*
 * Holds one process-wide maker in an atomic pointer; makeMhegHost loads it once, so its test and
 * call agree.
 */
#include "slx/dsmcc/MhegHostMaker.h"

#include <atomic>

static std::atomic<MhegHostMaker> s_maker{nullptr};

void setMhegHostMaker(MhegHostMaker maker) { s_maker.store(maker); }

AnyDsmccMhegHost* makeMhegHost() {
    MhegHostMaker maker = s_maker.load();
    return maker != nullptr ? maker() : nullptr;
}

bool hasMhegHostMaker() { return s_maker.load() != nullptr; }
