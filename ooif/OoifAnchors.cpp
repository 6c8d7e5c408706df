// The anchors of the native modules built in other folders or not yet built: empty, as every
// anchor.
#include "ooif/OoifNatives.h"

extern "C" {
void native_VoDInit11() {}
void native_VoDInit12() {}
void native_VoDInit13() {}
void native_VoDInit14() {}
void native_VoDInit15() {}
void native_VoDInit16() {}
void native_VoDInit17() {}
void native_VoDInit18() {}
void native_VoDInit19() {}
void native_VoDInit21() {}
void native_VoDInit24() {}
void native_VoDInit25() {}
}
