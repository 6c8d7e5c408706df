// The porting layer's OSD for the arbitration tests, in a unit of its own: the OSD header's
// display window record and the video path's (which the OSD proxies' positions use) share a name,
// so the tests reach the OSD header only through these functions.
#ifndef TESTS_SLX_AV_SUPPORT_OSDPLANESUPPORT_H
#define TESTS_SLX_AV_SUPPORT_OSDPLANESUPPORT_H

#include <string>

struct ZAZ_OsdPlaneCapability;

namespace osdplanes {

// Colour formats and purposes as the porting layer numbers them.
enum { CLUT8 = 0, ARGB4444 = 1, ARGB8888 = 2 };
enum { UI = 1, MHEG = 2, TELETEXT = 4, SUBTITLES = 8, PICTURES = 16 };

// A plane group record that lives as long as the program.
const ZAZ_OsdPlaneCapability& capability(unsigned count, unsigned format, unsigned width, unsigned height, unsigned purpose);
// The OSD with no plane open, display 0 in 720p; and back.
void start();
void stop();
// Shows the plane of that index 1:1 at the screen's top-left corner; true when done.
bool showOneToOne(unsigned plane, unsigned width, unsigned height);
// Saves the screen of display 0 once every composition has been shown.
bool savePng(const std::string& path);

}  // namespace osdplanes

#endif
