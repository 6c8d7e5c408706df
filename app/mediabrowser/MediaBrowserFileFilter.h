// MediaBrowserFileFilter: the file filter of the media browser's copy, move and delete: a file takes
// part when the browser would list it (its lower-case extension is a supported kind). Owns its
// checker.
#ifndef APP_MEDIABROWSER_MEDIABROWSERFILEFILTER_H
#define APP_MEDIABROWSER_MEDIABROWSERFILEFILTER_H

#include "ivra/AnyIVRAFileFilter.h"

class AnyFileTypeSupportChecker;

class MediaBrowserFileFilter : public AnyIVRAFileFilter {
public:
    // A new filter owning the checker; null when the checker is null.
    static MediaBrowserFileFilter* create(AnyFileTypeSupportChecker* checker);
    ~MediaBrowserFileFilter() override;
    bool isIncluded(const IVRAFilePath& path, const UString& name) override;

private:
    explicit MediaBrowserFileFilter(AnyFileTypeSupportChecker* checker) : m_checker(checker) {}
    MediaBrowserFileFilter(const MediaBrowserFileFilter&) = delete;
    MediaBrowserFileFilter& operator=(const MediaBrowserFileFilter&) = delete;

    AnyFileTypeSupportChecker* m_checker;
};

#endif
