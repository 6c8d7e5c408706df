// AudioFileInfo: the media browser's own copy of a music file's tags, made when the media file
// reader's details arrive and owned by the folder contents that hold the entry (the reader frees
// its records when its query stops).
#ifndef APP_MEDIABROWSER_AUDIOFILEINFO_H
#define APP_MEDIABROWSER_AUDIOFILEINFO_H

#include "ivra/CoreAnyFileInfo.h"
#include "utilities/UString.h"

class AudioFileInfo : public CoreAnyFileInfo {
public:
    AudioFileInfo(const UString& title, const UString& artist, const UString& album, const UString& genre, int duration)
        : title(title), artist(artist), album(album), genre(genre), duration(duration) {}

    UString title;
    UString artist;
    UString album;
    UString genre;
    int duration;
};

#endif
