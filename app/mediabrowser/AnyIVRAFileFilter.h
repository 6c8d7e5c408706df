// AnyIVRAFileFilter: which files a background copy, move or delete handles (asked for files only,
// never for folders).
#ifndef APP_MEDIABROWSER_ANYIVRAFILEFILTER_H
#define APP_MEDIABROWSER_ANYIVRAFILEFILTER_H

#include "utilities/UString.h"

class IVRAFilePath;

class AnyIVRAFileFilter {
public:
    virtual ~AnyIVRAFileFilter() {}
    virtual bool isIncluded(const IVRAFilePath& path, const UString& name) = 0;
};

#endif
