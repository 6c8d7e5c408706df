#include "app/mediabrowser/MBFolderNavigator.h"

#include "app/mediabrowser/AnyFileTypeSupportChecker.h"
#include "dvr/DvrDriveConfiguration.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRADirectoryIterator.h"
#include "ivra/IVRAFileInformation.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_filesystem.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>

namespace {
QuoltTracer s_tracer("app/mediabrowser/mbfoldernavigator", true);

const char* const HARD_DISK_PATH = "0,b:/";
}  // namespace

MBFolderNavigator::MBFolderNavigator(const UString& hardDiskLabel, const UString& usbLabelFormat, const UString& parentLabel, bool showHardDisk,
                                     int maxEntries, bool throttle, AnyFileTypeSupportChecker* checker, AnyImageInterface* image, int encoding,
                                     IVRARemovableDeviceInterface* removable, UIFramework* ui, AnyDlnaStack* dlna)
    : m_contents(nullptr),
      m_checker(checker),
      m_removable(removable),
      m_dlna(dlna),
      m_hardDiskLabel(hardDiskLabel),
      m_usbLabelFormat(usbLabelFormat),
      m_parentLabel(parentLabel),
      m_showHardDisk(showHardDisk),
      m_maxEntries(maxEntries),
      m_throttle(throttle),
      m_image(image),
      m_encoding(encoding),
      m_ui(ui) {}

MBFolderNavigator::~MBFolderNavigator() {
    delete m_checker;
    if (m_contents != nullptr) m_contents->removeDirectoryListEntries();
}

IVRAControlInterface* MBFolderNavigator::control() const { return m_ui != nullptr ? m_ui->uiControlInterface() : nullptr; }

void MBFolderNavigator::makeCurrent(MBFolderContents* contents) {
    m_contents = contents;
    m_shared = CountedPointerOfMBAnyFolderContents(contents);
}

bool MBFolderNavigator::isInHardDisk() {
    if (m_osDirectory.isEmpty()) return false;
    return m_removable == nullptr || !m_removable->isRemovableDrive(m_osDirectory.getDrive());
}

bool MBFolderNavigator::isInUsbDisk() {
    if (m_osDirectory.isEmpty() || m_removable == nullptr) return false;
    return m_removable->isRemovableDrive(m_osDirectory.getDrive());
}

bool MBFolderNavigator::isAsyncNavigable(int i) {
    MediaFileTypes kind = getFileType(i);
    if (kind == MB_DLNA_SERVER) return true;
    if (!isInDlna()) return false;
    if (kind == MB_FOLDER) return true;
    return kind == MB_PARENT_FOLDER && !m_dlnaPath.empty();
}

int MBFolderNavigator::getNumberOfFolders() {
    int n = size();
    int count = 0;
    while (count < n && int(getFileType(count)) < int(MB_PICTURE)) ++count;
    return count;
}

int MBFolderNavigator::fileNumberToIndex(int number) {
    int index = getNumberOfFolders() + number - 1;
    if (number >= 1 && index < size()) return index;
    return -1;
}

int MBFolderNavigator::getDirectoryListEntryFileNumber(int i) {
    int folders = getNumberOfFolders();
    return i < folders ? 0 : i - folders + 1;
}

bool MBFolderNavigator::isDeviceRemoved() {
    if (isInDlna()) return m_dlnaDevice->isRemoved();
    if (isInUsbDisk()) return !m_removable->isDriveConnected(m_osDirectory.getDrive());
    return false;
}

bool MBFolderNavigator::isAsyncNavigationDeviceRemoved() { return !m_pendingDevice.isNull() && m_pendingDevice->isRemoved(); }

void MBFolderNavigator::navigateToRoot() {
    MBFolderContents* contents = new MBFolderContents;
    if (m_showHardDisk && ZAZ_FsIsInitialised() && ZAZ_FsNumberOfPhysicalDrives() != 0)
        contents->addEntry(MBFolderContentsEntry(m_hardDiskLabel, MB_HARD_DISK, IVRAFilePath(HARD_DISK_PATH)));
    if (m_removable != nullptr) {
        int n = m_removable->getNumberOfRemovableDevices();
        int first = m_removable->getFirstRemovableDriveNumber();
        for (int k = 0; k < n; ++k) {
            int drive = m_removable->getDrive(k);
            UString label = m_usbLabelFormat;
            label.replace("%d", UString::fromInt(drive - first + 1));
            if (label.byteLength() > 31) label.truncate(31);
            contents->addEntry(MBFolderContentsEntry(label, MB_USB_DRIVE, IVRAFilePath(drive, 'a')));
        }
    }
    if (m_dlna != nullptr) {
        std::vector<IVRADlnaDevicePtr> servers;
        m_dlna->getMediaServers(servers);
        for (const IVRADlnaDevicePtr& server : servers) {
            if (server.isNull()) continue;
            MBFolderContentsEntry entry(server->getName(), MB_DLNA_SERVER, IVRAFilePath());
            entry.dlnaDevice = server;
            contents->addEntry(entry);
        }
    }
    contents->sortList();
    m_displayPath.clear();
    m_osDirectory = IVRAFilePath();
    m_dlnaDevice.reset();
    m_dlnaPath.clear();
    makeCurrent(contents);
}

bool MBFolderNavigator::navigateToUsbDisk(int drive) { return setItemList(UString(), IVRAFilePath(drive, 'a')); }

bool MBFolderNavigator::setItemList(const UString& displayPath, const IVRAFilePath& osPath) {
    if (!ZAZ_FsIsInitialised()) return false;
    UString display = displayPath;
    if (display.length() > 0 && display.right(1).compare("/") == 0) display.truncate(display.length() - 1);

    MBFolderContents* contents = new MBFolderContents;
    contents->addEntry(MBFolderContentsEntry(m_parentLabel, MB_PARENT_FOLDER, IVRAFilePath()));
    DvrDriveConfiguration& drives = DvrDriveConfiguration::getInstance();
    IVRAFilePath recordingsRoot(drives.dvrPathOnSecond.charArray());

    // The folder is listed before anything of the current one is let go: a listing that fails
    // leaves the current folder, its music tags and its details query as they were.
    IVRADirectoryIterator iterator(osPath);
    while (iterator.isValid()) {
        if (m_maxEntries >= 0 && contents->size() >= m_maxEntries) break;
        const IVRAFileInformation& info = iterator.info();
        if (info.isDirectory() && iterator.path() == recordingsRoot) {
            iterator.next();
            continue;
        }
        if (m_throttle) ZIDAD_Sleep(2);
        const UString& name = info.name();
        if (info.isDirectory()) {
            contents->addEntry(MBFolderContentsEntry(name, MB_FOLDER, iterator.path()));
        } else {
            int dot = name.reverseFind(".");
            if (dot >= 0 && unsigned(dot) + 1 < name.length()) {
                UString extension = name.mid(unsigned(dot) + 1);
                extension.toLower();
                MediaFileTypes kind = m_checker != nullptr ? m_checker->guessFileTypeFromExtension(extension) : MB_NOT_SUPPORTED;
                if (kind != MB_NOT_SUPPORTED) contents->addEntry(MBFolderContentsEntry(name, kind, iterator.path()));
            }
        }
        iterator.next();
    }
    if (iterator.isError()) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("listing %s failed; the current folder stays\n", osPath.getRawPath()));
        delete contents;
        return false;
    }

    trace_output(&s_tracer, 3, 1, 0, trace_string("%s listed: %d entries\n", osPath.getRawPath(), contents->size()));
    if (m_contents != nullptr) m_contents->removeDirectoryListEntries();
    IVRAControlInterface* ci = control();
    if (ci != nullptr) {
        ci->stopMediaFileQuery(false);
        ci->startMediaFileQuery(UString(osPath.getRawPath()), osPath.getRawPath(), false, MEDIA_FILE_ALL, m_image, m_encoding, nullptr);
    }
    contents->sortList();
    m_displayPath = display;
    m_osDirectory = osPath;
    m_dlnaDevice.reset();
    m_dlnaPath.clear();
    makeCurrent(contents);
    return true;
}

bool MBFolderNavigator::navigateToDlnaFolder(const IVRADlnaDevicePtr& device, const VectorOfIVRADlnaMediaObjectPtr& path,
                                             const VectorOfIVRADlnaMediaObjectPtr& children) {
    if (device.isNull()) return false;
    MBFolderContents* contents = new MBFolderContents;
    contents->addEntry(MBFolderContentsEntry(m_parentLabel, MB_PARENT_FOLDER, IVRAFilePath()));
    for (const IVRADlnaMediaObjectPtr& child : children) {
        if (child.isNull()) continue;
        MediaFileTypes kind = MB_NOT_SUPPORTED;
        if (child->isDirectory())
            kind = MB_FOLDER;
        else if (child->isImage())
            kind = MB_PICTURE;
        else if (child->isAudio())
            kind = MB_AUDIO;
        else if (child->isVideo())
            kind = MB_VIDEO;
        MBFolderContentsEntry entry(child->getName(), kind, IVRAFilePath());
        entry.dlnaDevice = device;
        entry.dlnaObject = child;
        contents->addEntry(entry);
    }
    contents->sortList();
    UString display = device->getName();
    for (const IVRADlnaMediaObjectPtr& level : path) {
        display += "/";
        if (!level.isNull()) display += level->getName();
    }
    m_displayPath = display;
    m_osDirectory = IVRAFilePath();
    VectorOfIVRADlnaMediaObjectPtr pathCopy = path;
    m_dlnaDevice = device;
    m_dlnaPath.swap(pathCopy);
    makeCurrent(contents);
    return true;
}

bool MBFolderNavigator::navigateToDlnaFolder(const IVRADlnaDevicePtr& device, const VectorOfIVRADlnaMediaObjectPtr& path) {
    if (device.isNull()) return false;
    VectorOfIVRADlnaMediaObjectPtr children;
    bool browsed = path.empty() ? device->browseRootDirectorySync(children)
                                : (!path.back().isNull() && path.back()->browseDirectorySync(children));
    if (!browsed) return false;
    return navigateToDlnaFolder(device, path, children);
}

bool MBFolderNavigator::navigateIntoFolderLike(int i) {
    if (i < 0 || i >= size()) return false;
    MediaFileTypes kind = getFileType(i);
    switch (kind) {
    case MB_PARENT_FOLDER:
        navigateToParentDirectory();
        return true;
    case MB_HARD_DISK:
    case MB_USB_DRIVE:
        return setItemList(UString(), getFilePath(i));
    case MB_DLNA_SERVER:
        return navigateToDlnaFolder(getDlnaDevice(i), VectorOfIVRADlnaMediaObjectPtr());
    case MB_FOLDER:
        if (isFileOnLocalDisk(i)) {
            UString display = m_displayPath;
            display += "/";
            display += getFileName(i);
            return setItemList(display, getFilePath(i));
        } else {
            VectorOfIVRADlnaMediaObjectPtr path = m_dlnaPath;
            path.push_back(getDlnaMediaObject(i));
            return navigateToDlnaFolder(getDlnaDevice(i), path);
        }
    default:
        return false;
    }
}

void MBFolderNavigator::navigateToParentDirectory() {
    if (isInDlna()) {
        IVRADlnaDevicePtr device = m_dlnaDevice;
        VectorOfIVRADlnaMediaObjectPtr path = m_dlnaPath;
        for (;;) {
            if (path.empty()) {
                navigateToRoot();
                return;
            }
            path.pop_back();
            if (navigateToDlnaFolder(device, path)) return;
        }
    }
    if (!m_osDirectory.isEmpty()) {
        UString display = m_displayPath;
        IVRAFilePath directory = m_osDirectory;
        for (;;) {
            if (directory.isRootDirectory() || directory.isEmpty()) {
                navigateToRoot();
                return;
            }
            int slash = display.reverseFind("/");
            if (slash >= 0)
                display.truncate(unsigned(slash));
            else
                display.clear();
            directory.setToParentPath();
            if (setItemList(display, directory)) return;
        }
    }
    navigateToRoot();
}

void MBFolderNavigator::clearPending() {
    m_pendingDevice.reset();
    m_pendingPath.clear();
    m_pendingRequest.reset();
}

bool MBFolderNavigator::navigateIntoFolderLikeAsync(int i) {
    if (i < 0 || i >= size()) return false;
    MediaFileTypes kind = getFileType(i);
    if (kind == MB_DLNA_SERVER) {
        m_pendingDevice = getDlnaDevice(i);
        m_pendingPath.clear();
        return !m_pendingDevice.isNull() && m_pendingDevice->browseRootDirectoryAsync(m_pendingRequest);
    }
    if (kind == MB_FOLDER) {
        if (isFileOnLocalDisk(i)) return false;
        IVRADlnaMediaObjectPtr object = getDlnaMediaObject(i);
        m_pendingDevice = getDlnaDevice(i);
        VectorOfIVRADlnaMediaObjectPtr path = m_dlnaPath;
        path.push_back(object);
        m_pendingPath.swap(path);
        return !object.isNull() && object->browseDirectoryAsync(m_pendingRequest);
    }
    if (kind == MB_PARENT_FOLDER && !m_dlnaPath.empty()) {
        m_pendingDevice = m_dlnaDevice;
        VectorOfIVRADlnaMediaObjectPtr path = m_dlnaPath;
        path.pop_back();
        m_pendingPath.swap(path);
        if (m_pendingPath.empty()) return m_pendingDevice->browseRootDirectoryAsync(m_pendingRequest);
        return !m_pendingPath.back().isNull() && m_pendingPath.back()->browseDirectoryAsync(m_pendingRequest);
    }
    return false;
}

bool MBFolderNavigator::asyncBrowseComplete(const IVRADlnaAsyncBrowsePtr& request, bool* error) {
    if (m_pendingDevice.isNull() || request.isNull() || request != m_pendingRequest) return false;
    bool failed = request->isError();
    if (error != nullptr) *error = failed;
    if (!failed) {
        VectorOfIVRADlnaMediaObjectPtr children;
        request->takeResults(children);
        IVRADlnaDevicePtr device = m_pendingDevice;
        VectorOfIVRADlnaMediaObjectPtr path = m_pendingPath;
        navigateToDlnaFolder(device, path, children);
    }
    clearPending();
    return true;
}

void MBFolderNavigator::cancelAsyncNavigation() {
    if (!m_pendingRequest.isNull()) m_pendingRequest->cancel();
    clearPending();
}

bool MBFolderNavigator::setDirectoryListEntry(DirectoryListEntry& record) {
    if (m_contents == nullptr) return false;
    return m_contents->setDirectoryListEntry(record);
}

void MBFolderNavigator::removeDirectoryListEntries() {
    if (m_contents != nullptr) m_contents->removeDirectoryListEntries();
}

void MBFolderNavigator::updateAfterDelete(int i) {
    if (m_contents != nullptr && i >= 0 && i < size()) m_contents->updateAfterDelete(i);
}

void MBFolderNavigator::updateAfterRename(int i, const UString& name, const IVRAFilePath& path) {
    if (m_contents != nullptr && i >= 0 && i < size()) m_contents->updateAfterRename(i, name, path);
}
