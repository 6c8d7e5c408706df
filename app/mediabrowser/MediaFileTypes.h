// MediaFileTypes: the kind of a media browser entry. Kinds up to MB_FOLDER are folder-like and
// sort before the files. (A different numbering from the media file reader's MediaFileType.)
#ifndef APP_MEDIABROWSER_MEDIAFILETYPES_H
#define APP_MEDIABROWSER_MEDIAFILETYPES_H

enum MediaFileTypes : int {
    MB_PARENT_FOLDER = 0,
    MB_HARD_DISK = 1,
    MB_USB_DRIVE = 2,
    MB_DLNA_SERVER = 3,
    MB_FOLDER = 4,
    MB_PICTURE = 5,
    MB_AUDIO = 6,
    MB_VIDEO = 7,
    MB_SUBTITLE = 8,
    MB_TRANSPORT_STREAM = 9,
    MB_NOT_SUPPORTED = 10
};

#endif
