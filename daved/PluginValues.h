// Conversions the browser plug-ins and the receiver's plug-in functions share (header only: the
// plug-ins link no library of the receiver).
#ifndef DAVED_PLUGINVALUES_H
#define DAVED_PLUGINVALUES_H

#include "platform/browser/engine/jsplugin.h"

#include <cmath>
#include <cstdio>

namespace pluginvalues {

// The firmware version text of a 16-bit software version and a minor version: "V.a.b.c", with
// ".d" when the minor version's low four bits are not 0.
inline void firmwareVersionText(int version, int minor, char* text, int size) {
    if (minor & 0xF)
        std::snprintf(text, size_t(size), "V.%d.%d.%d.%d", (version >> 8) & 0xFF, (version & 0xFF) >> 4, version & 0xF, minor & 0xF);
    else
        std::snprintf(text, size_t(size), "V.%d.%d.%d", (version >> 8) & 0xFF, (version & 0xFF) >> 4, version & 0xF);
}

// A number argument as an integer, truncated toward zero; false (nothing stored) for a value that
// is no number, not a finite one, or whose integer lies outside [lowest, highest] (a cast of such
// a double is undefined).
inline bool integerArgument(const jsplugin_value& value, long lowest, long highest, long& integer) {
    if (value.type != JSP_TYPE_NUMBER || !std::isfinite(value.u.number)) return false;
    double truncated = std::trunc(value.u.number);
    if (truncated < double(lowest) || truncated > double(highest)) return false;
    // double(highest) may round up past highest (LONG_MAX): refuse that one value too.
    if (truncated >= 9223372036854775807.0) return false;
    integer = long(truncated);
    return true;
}

}  // namespace pluginvalues

#endif
