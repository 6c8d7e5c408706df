/*
 * Formats times as screen text in small stack buffers, with weekday names from the resource
 * manager and the clock state from the control interface. The date and time formatters ask
 * isTimeKnown() first and return an empty string while it is false. getLocalTimeString() converts
 * from UTC and then goes through getTimeString(), so the same condition holds for it.
 */
#include "app/TimeDateServices.h"

#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/DateTime.h"

#include <cstdio>

const int TimeDateServices::kWeekdayStrings[7] = {369, 854, 41, 976, 299, 304, 564};

bool TimeDateServices::isTimeKnown(UIFramework& framework) {
    IVRAControlInterface* control = framework.uiControlInterface();
    return control != nullptr && control->isBroadcastTimeKnown();
}

DateTime TimeDateServices::currentLocalTime(UIFramework& framework) {
    IVRAControlInterface* control = framework.uiControlInterface();
    if (control == nullptr) return DateTime();
    return control->localDateTime(control->getCurrentDateTime(), nullptr);
}

UString TimeDateServices::getDayOfWeekString(UIFramework& framework, const DateTime& time) {
    UIResourceManager* resources = framework.resourceManager();
    if (resources == nullptr) return UString();
    // The weekday indexes the seven-entry table directly, so dayOfWeek() must give 0 to 6, with 0
    // for Sunday.
    return resources->lookupString(kWeekdayStrings[time.dayOfWeek()]);
}

UString TimeDateServices::getDateString(UIFramework& framework, const DateTime& time, bool withYear) {
    if (!isTimeKnown(framework)) return UString();
    char text[32];
    // day() and month() count from 0, hence the + 1: day 4 of month 0 prints as " 05/01".
    if (withYear) std::snprintf(text, sizeof text, " %02u/%02u/%u", time.day() + 1, time.month() + 1, time.year());
    else std::snprintf(text, sizeof text, " %02u/%02u", time.day() + 1, time.month() + 1);
    UString date = getDayOfWeekString(framework, time);
    date += text;
    return date;
}

UString TimeDateServices::getTimeString(UIFramework& framework, const DateTime& time, bool withSeconds) {
    if (!isTimeKnown(framework)) return UString();
    char text[16];
    if (withSeconds) std::snprintf(text, sizeof text, "%02u:%02u:%02u", time.hour(), time.minutes(), time.seconds());
    else std::snprintf(text, sizeof text, "%02u:%02u", time.hour(), time.minutes());
    return UString(text);
}

UString TimeDateServices::getLocalTimeString(UIFramework& framework, const DateTime& utc) {
    IVRAControlInterface* control = framework.uiControlInterface();
    if (control == nullptr) return UString();
    return getTimeString(framework, control->localDateTime(utc, nullptr), false);
}

UString TimeDateServices::getSignificantDurationString(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // 3725 s gives "1h 2m" (3725 / 60 = 62, 62 % 60 = 2) and the 5 s are dropped; 3599 s still
    // gives "59m 59s".
    if (seconds >= 3600) std::snprintf(text, sizeof text, "%dh %dm", seconds / 3600, seconds / 60 % 60);
    else std::snprintf(text, sizeof text, "%dm %ds", seconds / 60, seconds % 60);
    return UString(text);
}
