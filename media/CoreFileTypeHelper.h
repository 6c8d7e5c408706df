// CoreFileTypeHelper: the kind of a media file from its name's extension. Six lists of upper-case
// extensions (without the dot), one each for audio, picture, video, kind 5, subtitle and kind 13,
// compared in that order. The application fills one at start-up (addStandardTypes registers the
// system's extensions) and hands it to the media file reader, keeping it.
#ifndef MEDIA_COREFILETYPEHELPER_H
#define MEDIA_COREFILETYPEHELPER_H

#include "ivra/MediaFileType.h"
#include "utilities/UString.h"

#include <vector>

class CoreFileTypeHelper {
public:
    // Appends the extension to the list of its kind (kinds without a list are ignored).
    void addFileType(MediaFileType kind, const UString& extension);
    // "MP3"; "JPEG", "JPG"; "MPG", "MPEG", "AVI", "MP4", "M4V", "DAT", "MKV", "TS"; "SRT".
    void addStandardTypes();
    // The kind of a file name; MEDIA_FILE_UNKNOWN without an extension or a match.
    MediaFileType parseAndSetType(const UString& name) const;

private:
    enum { LISTS = 6 };
    static int listOf(MediaFileType kind);

    std::vector<UString> m_lists[LISTS];
};

#endif
