/*
 * Reads three optional browser settings from the software profile through one helper, which turns
 * an entry that cannot be read into an empty string.
 */
#include "daved/BrowserSettings.h"

#include "profile/ProfileHelper.h"

#include <cstdlib>

namespace {
const char* const kSection = "Config/Browser";

quolt::String text(const char* key) {
    char buffer[64] = {};
    if (!readProfileText(PROFILE_SOFTWARE, kSection, key, buffer, sizeof buffer - 1)) return quolt::String();
    return quolt::String(buffer);
}
}  // namespace

int browserScreenshotCode() {
    quolt::String code = text("ScreenshotCode");
    if (code.length() != 4) return -1;
    for (unsigned i = 0; i < 4; ++i)
        if (code[i] < '0' || code[i] > '9') return -1;
    int value = std::atoi(code.charArray());
    // A code with a leading zero is refused too: "0123" becomes 123.
    return value >= 1000 ? value : -1;
}

quolt::String browserFixedDns(bool primary) { return text(primary ? "PrimaryDns" : "SecondaryDns"); }
