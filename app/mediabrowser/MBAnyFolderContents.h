// MBAnyFolderContents: the entries of one listed folder (or of the root view) of the media
// browser, in list order; shared by counted reference between the folder navigator, the play lists
// and the media browser dialog. Indexes count from 0 and must be below size().
#ifndef APP_MEDIABROWSER_MBANYFOLDERCONTENTS_H
#define APP_MEDIABROWSER_MBANYFOLDERCONTENTS_H

#include "app/mediabrowser/MediaFileTypes.h"
#include "ivra/CoreDirectoryListEntry.h"
#include "ivra/IVRAFilePath.h"
#include "ivra/publishers/IVRADlnaDevicePtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "utilities/CountedPointer.h"
#include "utilities/UString.h"

typedef CoreDirectoryListEntry DirectoryListEntry;

class MBAnyFolderContents {
public:
    virtual int size() = 0;
    virtual MediaFileTypes getFileType(int i) = 0;
    virtual UString getFileName(int i) = 0;
    virtual bool isFilePlayable(int i) = 0;
    virtual void setFilePlayable(int i, bool playable) = 0;
    // True when the entry has an OS path (drives, local folders and files).
    virtual bool isFileOnLocalDisk(int i) = 0;
    virtual IVRAFilePath getFilePath(int i) = 0;
    virtual DirectoryListEntry& getDirectoryListEntryByIndex(int i) = 0;
    virtual IVRADlnaMediaObjectPtr getDlnaMediaObject(int i) = 0;
    virtual IVRADlnaDevicePtr getDlnaDevice(int i) = 0;
    virtual ~MBAnyFolderContents() {}
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfMBAnyFolderContents, MBAnyFolderContents);

#endif
