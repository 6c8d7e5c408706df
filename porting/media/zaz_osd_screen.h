// The OSD's screen hook: what a display of the simulated chip shows, saved as a PNG while the OSD
// is held (the console command "screen_png" and the tests that read screens of the running
// receiver use it).
#ifndef PORTING_MEDIA_ZAZ_OSD_SCREEN_H
#define PORTING_MEDIA_ZAZ_OSD_SCREEN_H

#include <string>

class DisplayScreen;

// Saves what display index shows as a PNG file while holding the OSD lock, so that no update
// writes the frame being read: the frame as the display shows it once the compositions made so far
// reach it (a flip the manual flip task still owes made now, a frame buffer handed over taken
// before the display's next refresh shows it); false when the lock or the file fails.
bool zaz_osd_save_screen_png(unsigned index, const std::string& path);
// Composes what display index shows into screen, its graphics taken while holding the OSD lock
// (the window on a PC shows display 0 so; latest: as zaz_osd_save_screen_png takes them); false
// when the lock fails or the display is unknown.
bool zaz_osd_compose_screen(unsigned index, DisplayScreen& screen, bool latest = false);

#endif
