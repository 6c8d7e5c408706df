// What the media browser keeps of the last played file to resume it: its name, its position and
// whether it was a rental.
#ifndef MEDIA_MEDIAPLAYERPLAYBACKSTATEHELPER_H
#define MEDIA_MEDIAPLAYERPLAYBACKSTATEHELPER_H

#include "utilities/UString.h"

class MediaPlayerPlaybackStateHelper {
public:
    void setLastPlayedFile(const char* file) { m_file = file != nullptr ? file : ""; }
    bool isLastPlayedFile(const char* file) const { return file != nullptr && m_file == file; }
    void setLastPlayedFilePosition(unsigned position) { m_position = position; }
    unsigned getLastPlayedFilePosition() const { return m_position; }
    void setLastPlayedFileRental(bool rental) { m_rental = rental; }
    bool isLastPlayedFileRental() const { return m_rental; }

private:
    UString m_file;
    unsigned m_position = 0;
    bool m_rental = false;
};

#endif
