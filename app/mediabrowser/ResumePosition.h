// ResumePosition: where a local video was left. Beside the video, in the folder ".Quolt" of its own
// folder, the file named by the video's file name and ".quolt", the whole name in lower case
// (0,b:/video/Holiday.AVI has 0,b:/video/.Quolt/holiday.avi.quolt), holds the position in whole
// seconds as decimal digits and nothing else. Two videos whose names differ only in letter case
// share one file. Nothing deletes these files. Any thread (the file system's calls only).
#ifndef APP_MEDIABROWSER_RESUMEPOSITION_H
#define APP_MEDIABROWSER_RESUMEPOSITION_H

#include "ivra/IVRAFilePath.h"

namespace ResumePosition {

enum : unsigned { READ_LIMIT = 64 };

// The resume folder and file of a video in drive form; false when its path has no "/".
bool filesOf(const IVRAFilePath& video, IVRAFilePath& folder, IVRAFilePath& file);
// True when the resume file was read whole: seconds is the decimal number its first 64 bytes start
// with (0 when they start with anything else, an empty file among them). False, and seconds 0,
// when there is no resume folder or file, or it cannot be read or closed.
bool read(const IVRAFilePath& video, int& seconds);
// Creates the resume folder when missing and writes the digits of seconds as the whole file; true
// when the open, the write, the flush and the close all succeeded (a failed write may leave part).
bool write(const IVRAFilePath& video, int seconds);

}  // namespace ResumePosition

#endif
