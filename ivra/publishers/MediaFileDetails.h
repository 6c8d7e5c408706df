// MediaFileDetails: what the media player tells of the file it plays: six texts (artist, title,
// album, date, genre, description), the duration in seconds and a flag. The media player
// publisher keeps the last one it passed on.
//
// The media player interface also lists the file's streams: per stream its type, a one-byte
// number and a description.
#ifndef IVRA_PUBLISHERS_MEDIAFILEDETAILS_H
#define IVRA_PUBLISHERS_MEDIAFILEDETAILS_H

#include "porting/media/zaz_media_player.h"
#include "utilities/UString.h"

#include <vector>

struct MediaPlayerStreamDetails {
    ZAZ_MediaPlayerStreamType type;
    unsigned char number;
    UString description;
};
typedef std::vector<MediaPlayerStreamDetails> ArrayOfMediaPlayerStreamDetails;

class MediaFileDetails {
public:
    enum Text { ARTIST = 0, TITLE, ALBUM, DATE, GENRE, DESCRIPTION, TEXTS };

    MediaFileDetails() : m_duration(0), m_flag(false) {}

    const UString& text(Text which) const { return m_texts[which]; }
    void setText(Text which, const UString& text) { m_texts[which] = text; }
    unsigned int duration() const { return m_duration; }
    void setDuration(unsigned int seconds) { m_duration = seconds; }
    bool flag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    const ArrayOfMediaPlayerStreamDetails& streams() const { return m_streams; }
    void addStream(const MediaPlayerStreamDetails& stream) { m_streams.push_back(stream); }
    void clearStreams() { m_streams.clear(); }

    // Takes the six texts and the duration of other; the flag stays.
    void copyTextsAndDuration(const MediaFileDetails& other);
    // Six empty texts and duration 0; the flag stays.
    void clearTextsAndDuration();

private:
    ArrayOfMediaPlayerStreamDetails m_streams;
    UString m_texts[TEXTS];
    unsigned int m_duration;
    bool m_flag;
};

#endif
