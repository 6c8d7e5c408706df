/*
 * Holds the installed face in an atomic pointer, without owning it.
 */
#include "ivra/diru/AnyDiruSetTop.h"

#include <atomic>

namespace {
std::atomic<AnyDiruSetTop*> s_setTop{nullptr};
}

void DIRU_InstallSetTop(AnyDiruSetTop* setTop) { s_setTop.store(setTop); }

AnyDiruSetTop* DIRU_SetTop() { return s_setTop.load(); }
