// AnyFileTypeSupportChecker: the media browser's rule from a lower-case extension (without the
// dot) to the kind of entry it lists; MB_NOT_SUPPORTED for files it does not list.
#ifndef APP_MEDIABROWSER_ANYFILETYPESUPPORTCHECKER_H
#define APP_MEDIABROWSER_ANYFILETYPESUPPORTCHECKER_H

#include "app/mediabrowser/MediaFileTypes.h"
#include "utilities/UString.h"

class AnyFileTypeSupportChecker {
public:
    virtual MediaFileTypes guessFileTypeFromExtension(const UString& extension) = 0;
    virtual ~AnyFileTypeSupportChecker() {}
};

#endif
