// CoreAnyFileInfo: what the media file reader found inside a listed file, kept by the reader
// beside its listing entry: the picture's EXIF words or the audio file's tag texts and duration.
#ifndef IVRA_COREANYFILEINFO_H
#define IVRA_COREANYFILEINFO_H

#include "ivra/EXIFDetails.h"
#include "utilities/UString.h"

class CoreAnyFileInfo {
public:
    virtual ~CoreAnyFileInfo() {}
};

class CorePictureFileInfo : public CoreAnyFileInfo {
public:
    explicit CorePictureFileInfo(const EXIFDetails& details) : m_details(details) {}
    const EXIFDetails& details() const { return m_details; }

private:
    EXIFDetails m_details;
};

class CoreAudioFileInfo : public CoreAnyFileInfo {
public:
    CoreAudioFileInfo(const UString& title, const UString& artist, const UString& album, const UString& genre, unsigned duration)
        : m_title(title), m_artist(artist), m_album(album), m_genre(genre), m_duration(duration) {}
    const UString& title() const { return m_title; }
    const UString& artist() const { return m_artist; }
    const UString& album() const { return m_album; }
    const UString& genre() const { return m_genre; }
    // Seconds, 0 when unknown.
    unsigned duration() const { return m_duration; }

private:
    UString m_title;
    UString m_artist;
    UString m_album;
    UString m_genre;
    unsigned m_duration;
};

#endif
