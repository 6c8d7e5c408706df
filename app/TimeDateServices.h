// TimeDateServices: the time and date texts of the screens, from the control interface's clock and
// the UI strings. Every text is empty until the broadcast time has been received (a box that has
// not seen the time tables knows no date). UI thread only (strings come from the resource manager).
#ifndef APP_TIMEDATESERVICES_H
#define APP_TIMEDATESERVICES_H

#include "utilities/UString.h"

class DateTime;
class UIFramework;

class TimeDateServices {
public:
    // UI string ids of the short weekday names, Sunday first: 369 "Sun" ... 564 "Sat".
    static const int kWeekdayStrings[7];

    // The weekday name, " dd/mm" (day and month from 1) and with the year "/yyyy".
    static UString getDateString(UIFramework& framework, const DateTime& time, bool withYear);
    // "hh:mm", with seconds ":ss" appended.
    static UString getTimeString(UIFramework& framework, const DateTime& time, bool withSeconds);
    // The short weekday name of the time.
    static UString getDayOfWeekString(UIFramework& framework, const DateTime& time);
    // "hh:mm" of the local time of a UTC time.
    static UString getLocalTimeString(UIFramework& framework, const DateTime& utc);
    // "%dh %dm" (hours, minutes of the hour) from 3600 s on, else "%dm %ds"; negative counts as 0.
    static UString getSignificantDurationString(int seconds);
    // The current local time of the control interface's clock (time 0 without one).
    static DateTime currentLocalTime(UIFramework& framework);
    // Whether the broadcast time has been received.
    static bool isTimeKnown(UIFramework& framework);
};

#endif
