// ZazOsdConversions: the graphics layer's OSD types in the porting layer's terms and back.
#ifndef SLX_AV_ZAZOSDCONVERSIONS_H
#define SLX_AV_ZAZOSDCONVERSIONS_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourModel.h"
#include "hal/zaze/Rotation.h"
#include "porting/media/zaz_osd.h"
#include "utilities/URect.h"

namespace ZazOsdConversions {

// Left, top, width, height (an empty rectangle has width and height 0).
ZAZ_OsdRect zazRect(const URect& rect);
// 0, 1, 2 unchanged; anything else 2 (ARGB8888).
ZAZ_OsdColourModel zazColourModel(const zaze::ColourModel& model);
// 0, 1, 2 unchanged; anything else 0 (CLUT8).
zaze::ColourModel zazeColourModel(ZAZ_OsdColourModel model);
// 1 to 3 unchanged; anything else 0.
int zazRotation(zaze::Rotation rotation);
// Both sides use the same four-byte entries, alpha, red, green, blue.
const ZAZ_Colour* zazPalette(const zaze::Colour* colours);
const zaze::Colour* zazePalette(const ZAZ_Colour* colours);

}  // namespace ZazOsdConversions

#endif
