// MBFolderNavigator: the model behind the media browser's file list. It holds one current folder
// (the root view of drives and media servers, a local folder, or a folder of a DLNA server) and
// answers for it as its contents; it moves into entries, up, to the root and to a USB drive,
// numbers the files, tells when the browsed drive or server has gone, runs the asynchronous DLNA
// browse, and starts the media file reader's details query for local folders and merges its
// records. UI thread only.
#ifndef APP_MEDIABROWSER_MBFOLDERNAVIGATOR_H
#define APP_MEDIABROWSER_MBFOLDERNAVIGATOR_H

#include "app/mediabrowser/MBFolderContents.h"
#include "ivra/publishers/IVRADlnaAsyncBrowsePtr.h"
#include "ivra/publishers/IVRADlnaDevicePtr.h"

class AnyDlnaStack;
class AnyFileTypeSupportChecker;
class AnyImageInterface;
class IVRAControlInterface;
class IVRARemovableDeviceInterface;
class UIFramework;

class MBFolderNavigator : public MBAnyFolderContents {
public:
    // The checker is owned; the others are not. usbLabelFormat holds one "%d". maxEntries -1 lists
    // every item; throttle sleeps 2 ms per item.
    MBFolderNavigator(const UString& hardDiskLabel, const UString& usbLabelFormat, const UString& parentLabel, bool showHardDisk, int maxEntries,
                      bool throttle, AnyFileTypeSupportChecker* checker, AnyImageInterface* image, int encoding,
                      IVRARemovableDeviceInterface* removable, UIFramework* ui, AnyDlnaStack* dlna);
    ~MBFolderNavigator() override;

    int size() override { return m_contents != nullptr ? m_contents->size() : 0; }
    MediaFileTypes getFileType(int i) override { return m_contents->getFileType(i); }
    UString getFileName(int i) override { return m_contents->getFileName(i); }
    bool isFilePlayable(int i) override { return m_contents->isFilePlayable(i); }
    void setFilePlayable(int i, bool playable) override { m_contents->setFilePlayable(i, playable); }
    bool isFileOnLocalDisk(int i) override { return m_contents->isFileOnLocalDisk(i); }
    IVRAFilePath getFilePath(int i) override { return m_contents->getFilePath(i); }
    DirectoryListEntry& getDirectoryListEntryByIndex(int i) override { return m_contents->getDirectoryListEntryByIndex(i); }
    IVRADlnaMediaObjectPtr getDlnaMediaObject(int i) override { return m_contents->getDlnaMediaObject(i); }
    IVRADlnaDevicePtr getDlnaDevice(int i) override { return m_contents->getDlnaDevice(i); }

    UString getCurrentPathForDisplay() const { return m_displayPath; }
    const IVRAFilePath& getCurrentOsDirectory() const { return m_osDirectory; }
    bool isInRoot() const { return m_osDirectory.isEmpty() && m_dlnaDevice.isNull(); }
    bool isInHardDisk();
    bool isInUsbDisk();
    bool isInDlna() const { return !m_dlnaDevice.isNull(); }
    int getBrowsedDrive() const { return m_osDirectory.isEmpty() ? -1 : m_osDirectory.getDrive(); }
    void getBrowsedDlnaDevice(IVRADlnaDevicePtr& device) const { device = m_dlnaDevice; }
    void getCurrentFolderContents(CountedPointerOfMBAnyFolderContents& contents) const { contents = m_shared; }

    bool isFolderLike(int i) { return int(getFileType(i)) <= int(MB_FOLDER); }
    bool isAsyncNavigable(int i);

    int getNumberOfFolders();
    bool hasNumberedFiles() { return getNumberOfFolders() < size(); }
    int fileNumberToIndex(int number);
    int getDirectoryListEntryFileNumber(int i);

    bool isDeviceRemoved();
    bool isAsyncNavigationDeviceRemoved();

    void navigateToRoot();
    bool navigateToUsbDisk(int drive);
    bool navigateIntoFolderLike(int i);
    void navigateToParentDirectory();
    bool navigateToDlnaFolder(const IVRADlnaDevicePtr& device, const VectorOfIVRADlnaMediaObjectPtr& path);
    bool navigateToDlnaFolder(const IVRADlnaDevicePtr& device, const VectorOfIVRADlnaMediaObjectPtr& path, const VectorOfIVRADlnaMediaObjectPtr& children);
    // Lists a local folder; on failure the current folder (and its music tags) stays as it was.
    bool setItemList(const UString& displayPath, const IVRAFilePath& osPath);

    bool navigateIntoFolderLikeAsync(int i);
    // True when the request was the pending one (the folder is then current unless it failed,
    // which *error tells); false for any other request, which changes nothing.
    bool asyncBrowseComplete(const IVRADlnaAsyncBrowsePtr& request, bool* error);
    void cancelAsyncNavigation();

    bool setDirectoryListEntry(DirectoryListEntry& record);
    void removeDirectoryListEntries();
    void updateAfterDelete(int i);
    void updateAfterRename(int i, const UString& name, const IVRAFilePath& path);

private:
    MBFolderNavigator(const MBFolderNavigator&) = delete;
    MBFolderNavigator& operator=(const MBFolderNavigator&) = delete;

    void makeCurrent(MBFolderContents* contents);
    IVRAControlInterface* control() const;
    void clearPending();

    MBFolderContents* m_contents;
    CountedPointerOfMBAnyFolderContents m_shared;
    UString m_displayPath;
    IVRAFilePath m_osDirectory;
    AnyFileTypeSupportChecker* m_checker;
    IVRARemovableDeviceInterface* m_removable;
    AnyDlnaStack* m_dlna;
    IVRADlnaDevicePtr m_dlnaDevice;
    VectorOfIVRADlnaMediaObjectPtr m_dlnaPath;
    UString m_hardDiskLabel;
    UString m_usbLabelFormat;
    UString m_parentLabel;
    bool m_showHardDisk;
    int m_maxEntries;
    bool m_throttle;
    AnyImageInterface* m_image;
    int m_encoding;
    UIFramework* m_ui;
    IVRADlnaDevicePtr m_pendingDevice;
    VectorOfIVRADlnaMediaObjectPtr m_pendingPath;
    IVRADlnaAsyncBrowsePtr m_pendingRequest;
};

#endif
