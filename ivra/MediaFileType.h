// MediaFileType: the kind of a listed media file (the numbers are part of the control API).
#ifndef IVRA_MEDIAFILETYPE_H
#define IVRA_MEDIAFILETYPE_H

enum MediaFileType : int {
    MEDIA_FILE_PICTURE = 1,
    MEDIA_FILE_AUDIO = 2,
    MEDIA_FILE_VIDEO = 3,
    MEDIA_FILE_FOLDER = 4,
    // A further kind with its own extension list; nothing is registered for it.
    MEDIA_FILE_KIND_5 = 5,
    MEDIA_FILE_SUBTITLE = 6,
    // A further kind with its own extension list; nothing is registered for it.
    MEDIA_FILE_KIND_13 = 13,
    // What type detection answers when no list matches.
    MEDIA_FILE_UNKNOWN = 15,
    // Every kind: a query filter only.
    MEDIA_FILE_ALL = 16
};

#endif
