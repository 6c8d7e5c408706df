// FileNameUtils: the rename dialog's helpers: shortening a name to a number of characters with its
// extension kept whole, and replacing the characters that file names may not hold.
#ifndef APP_MEDIABROWSER_FILENAMEUTILS_H
#define APP_MEDIABROWSER_FILENAMEUTILS_H

#include "utilities/UString.h"

class FileNameUtils {
public:
    // Splits the name into base and extension (from the last "." that is not the first character,
    // dot included; none when keepWhole) and cuts the base so that both fit maxLength characters.
    // The extension is never shortened.
    static void resizeFileName(const UString& name, bool keepWhole, unsigned maxLength, UString& base, UString& extension);
    // Each of " * / : < > ? \ | becomes a space; a name of nothing else becomes empty.
    static UString fixFileName(const UString& name);
};

#endif
