// The 2D library's OSD over the porting layer's OSD, for the graphics layer's tests and
// benchmarks: the set-top's own adapter (ZazOsd), whose surfaces it creates (off-screen, owned;
// the porting layer makes none in CLUT8) or wraps (a plane's surface, not owned) pass each call to
// the ZAZ_Osd functions. The platform does fills, plain and alpha-blended copies (optionally
// scaled) on its 2D engine and refuses colour conversion.
#ifndef TESTS_SUPPORT_PORTINGLAYEROSD_H
#define TESTS_SUPPORT_PORTINGLAYEROSD_H

#include "porting/media/zaz_osd.h"
#include "slx/av/ZazOsd.h"
#include "slx/av/ZazOsdSurface.h"

typedef ZazOsdSurface PortingLayerOsdSurface;
typedef ZazOsd PortingLayerOsd;

#endif
