// FileTypeHelper: the table from file-name extension to the media file reader's MediaFileType that
// the menu application fills at start-up (fillStandardTypes) and hands to the control task, which
// passes it to the media file reader. The rule itself is the reader's (CoreFileTypeHelper).
#ifndef APP_MEDIABROWSER_FILETYPEHELPER_H
#define APP_MEDIABROWSER_FILETYPEHELPER_H

#include "media/CoreFileTypeHelper.h"

class FileTypeHelper : public CoreFileTypeHelper {
public:
    // "MP3"; "JPEG", "JPG"; "MPG", "MPEG", "AVI", "MP4", "M4V", "DAT", "MKV", "TS"; "SRT".
    void fillStandardTypes() { addStandardTypes(); }
};

#endif
