// CoreDirectoryListEntry: one item of a media file listing, copied by value from the media file
// reader's hand-off buffer. The file information stays owned by the reader (until its next stop);
// the two DLNA pointers are counted and stay empty in the reader's entries (the media browser
// fills them for a server's items).
#ifndef IVRA_COREDIRECTORYLISTENTRY_H
#define IVRA_COREDIRECTORYLISTENTRY_H

#include "ivra/MediaFileType.h"
#include "ivra/publishers/IVRADlnaDevicePtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/TypedArray.h"
#include "utilities/UString.h"

#include <cstdint>

class CoreAnyFileInfo;

QUOLT_DECLARE_COUNTED_POINTER(CoreDlnaDevicePtr, IVRADlnaDevice);
QUOLT_DECLARE_COUNTED_POINTER(CoreDlnaMediaObjectPtr, IVRADlnaMediaObject);

struct CoreDirectoryListEntry {
    // The display path of the folder that holds the item.
    UString path;
    // The drive-form specification of that folder ("0,b:/music").
    UString osPath;
    // The long name (shown and typed) and the short name (for building OS paths).
    UString name;
    UString shortName;
    MediaFileType kind = MEDIA_FILE_UNKNOWN;
    // KiB (bytes shifted right by 10); 0 for folders.
    uint64_t sizeKiB = 0;
    uint32_t reserved1 = 0;
    // Owned by the reader, or null.
    CoreAnyFileInfo* fileInfo = nullptr;
    uint32_t reserved2 = 0;
    CoreDlnaDevicePtr dlnaDevice;
    CoreDlnaMediaObjectPtr dlnaObject;
};

QUOLT_DECLARE_ARRAY(ArrayOfCoreDirectoryListEntry, CoreDirectoryListEntry);

#endif
