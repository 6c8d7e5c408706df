/*
 * Splits and shortens a name by characters, and blanks out forbidden characters byte by byte on a
 * copy.
 */
#include "app/mediabrowser/FileNameUtils.h"

#include <cstring>
#include <string>

void FileNameUtils::resizeFileName(const UString& name, bool keepWhole, unsigned maxLength, UString& base, UString& extension) {
    base = name;
    extension.clear();
    if (!keepWhole) {
        int dot = name.reverseFind(".");
        if (dot > 0) {
            extension = name.mid(unsigned(dot));
            base = name.left(unsigned(dot));
        }
    }
    // "holiday.jpeg" with maxLength 8: the extension takes 5, so the base becomes "hol". An
    // extension of maxLength or more leaves an empty base.
    unsigned budget = extension.length() < maxLength ? maxLength - extension.length() : 0;
    if (base.length() > budget) base.truncate(budget);
}

UString FileNameUtils::fixFileName(const UString& name) {
    static const char forbidden[] = "\"*/:<>?\\|";
    std::string bytes(name.charArray(), name.byteLength());
    bool other = false;
    for (char& c : bytes) {
        // strchr also finds the terminating zero, so zero bytes are excluded first.
        if (c != '\0' && std::strchr(forbidden, c) != nullptr)
            c = ' ';
        else
            other = true;
    }
    if (!other) return UString();
    return UString(bytes.data(), unsigned(bytes.size()));
}
