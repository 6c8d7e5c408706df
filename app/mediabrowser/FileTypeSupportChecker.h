// FileTypeSupportChecker: which files the media browser lists, by extension: pictures (jpeg, jpg,
// jpe, jfif), transport streams (ts), audio (mp3), video (avi, mp4, mkv) and subtitles (srt, sub).
// The extension must be given in lower case. The player object is asked first; it answers "video"
// for everything, which leaves the fixed list in charge.
#ifndef APP_MEDIABROWSER_FILETYPESUPPORTCHECKER_H
#define APP_MEDIABROWSER_FILETYPESUPPORTCHECKER_H

#include "app/mediabrowser/AnyFileTypeSupportChecker.h"

class AVMediaPlayer;

class FileTypeSupportChecker : public AnyFileTypeSupportChecker {
public:
    explicit FileTypeSupportChecker(AVMediaPlayer& player) : m_player(player) {}
    MediaFileTypes guessFileTypeFromExtension(const UString& extension) override;

private:
    AVMediaPlayer& m_player;
};

#endif
