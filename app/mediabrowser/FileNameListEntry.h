// FileNameListEntry: a file's display name and path; the media browser hands the subtitle files of
// a folder to the video file player and its subtitle and audio menu as an array of them.
#ifndef APP_MEDIABROWSER_FILENAMELISTENTRY_H
#define APP_MEDIABROWSER_FILENAMELISTENTRY_H

#include "ivra/IVRAFilePath.h"
#include "utilities/UString.h"

#include <vector>

struct FileNameListEntry {
    UString name;
    IVRAFilePath path;
};
typedef std::vector<FileNameListEntry> ArrayOfFileNameListEntry;

#endif
