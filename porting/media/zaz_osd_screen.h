// The OSD's screen hook: what a display of the simulated chip shows, saved as a PNG while the OSD
// is held (the console command "screen_png" and the tests that read screens of the running
// receiver use it).
#ifndef PORTING_MEDIA_ZAZ_OSD_SCREEN_H
#define PORTING_MEDIA_ZAZ_OSD_SCREEN_H

#include <string>

// Saves what display index shows as a PNG file while holding the OSD lock, so that no update
// writes the frame being read; false when the lock or the file fails.
bool zaz_osd_save_screen_png(unsigned index, const std::string& path);

#endif
