// AnyIVRAFileFilter: which files a background copy, move or delete handles (asked for files only,
// never for folders).
#ifndef IVRA_ANYIVRAFILEFILTER_H
#define IVRA_ANYIVRAFILEFILTER_H

#include "utilities/UString.h"

class IVRAFilePath;

class AnyIVRAFileFilter {
public:
    virtual ~AnyIVRAFileFilter() {}
    virtual bool isIncluded(const IVRAFilePath& path, const UString& name) = 0;
};

// The filter that includes every file.
class IVRANullFileFilter : public AnyIVRAFileFilter {
public:
    bool isIncluded(const IVRAFilePath&, const UString&) override { return true; }
};

#endif
