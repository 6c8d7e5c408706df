// The browser's settings of the software profile (section "Config/Browser"): the four digits that
// save the browser plane as DAVED_HOME/screenshot.png when typed in a row while an application
// runs ("ScreenshotCode", none by default), and the DNS servers used while the internet is
// reachable and no server is known ("PrimaryDns", "SecondaryDns", none by default).
#ifndef DAVED_BROWSERSETTINGS_H
#define DAVED_BROWSERSETTINGS_H

#include "utilities/QuoltString.h"

// 1000 to 9999, or -1 when none is set.
int browserScreenshotCode();
quolt::String browserFixedDns(bool primary);

#endif
