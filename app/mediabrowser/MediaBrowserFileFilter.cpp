/*
 * Hands the text after the last dot of the name, in lower case, to the checker and refuses the
 * file when it answers MB_NOT_SUPPORTED: "a.b.JPG" is judged as "jpg".
 */
#include "app/mediabrowser/MediaBrowserFileFilter.h"

#include "app/mediabrowser/AnyFileTypeSupportChecker.h"

MediaBrowserFileFilter* MediaBrowserFileFilter::create(AnyFileTypeSupportChecker* checker) {
    if (checker == nullptr) return nullptr;
    return new MediaBrowserFileFilter(checker);
}

MediaBrowserFileFilter::~MediaBrowserFileFilter() { delete m_checker; }

bool MediaBrowserFileFilter::isIncluded(const IVRAFilePath&, const UString& name) {
    UString extension;
    int dot = name.reverseFind(".");
    if (dot >= 0) extension = name.mid(unsigned(dot) + 1);
    extension.toLower();
    return m_checker->guessFileTypeFromExtension(extension) != MB_NOT_SUPPORTED;
}
