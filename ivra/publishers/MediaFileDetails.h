// MediaFileDetails: what the media player tells of the file it plays: six texts (artist, title,
// album, date, genre, description), the duration in seconds and a flag. The media player
// publisher keeps the last one it passed on.
//
// The descriptions of the file's streams join the record with the media player.
#ifndef IVRA_PUBLISHERS_MEDIAFILEDETAILS_H
#define IVRA_PUBLISHERS_MEDIAFILEDETAILS_H

#include "utilities/UString.h"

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

    // Takes the six texts and the duration of other; the flag stays.
    void copyTextsAndDuration(const MediaFileDetails& other);
    // Six empty texts and duration 0; the flag stays.
    void clearTextsAndDuration();

private:
    UString m_texts[TEXTS];
    unsigned int m_duration;
    bool m_flag;
};

#endif
