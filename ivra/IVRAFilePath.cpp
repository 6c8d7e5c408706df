/*
 * Builds and takes apart path texts such as "1,a:/RECS" and runs file operations on them. The
 * constructors and the parent and child setters work on the text alone and touch no disk. Each
 * file operation first tests for drive form, then calls the porting layer and maps its codes to
 * the Result values, with unlisted codes becoming FAILURE. The queries exists(), isFile(),
 * isDirectory() and getSize() all rest on getInformation().
 */
#include "ivra/IVRAFilePath.h"

#include "ivra/IVRAFileInformationTranslator.h"
#include "porting/system/zaz_drives.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

IVRAFilePath::IVRAFilePath(int drive, char partition) {
    if (drive < 0 || drive > 255 || partition < 'a' || partition > 'z') return;
    // The longest text, "255,z:/", needs 7 characters and the ending null.
    char text[16];
    std::snprintf(text, sizeof text, "%d,%c:/", drive, partition);
    m_path = text;
}

IVRAFilePath::IVRAFilePath(const char* text) {
    if (text == nullptr || *text == '\0') return;
    m_path = text;
    size_t colon = m_path.find(':');
    // "1,a:" has its colon last, at index 3, and becomes "1,a:/". "1,a:/RECS/" loses its final
    // slash, while "1,a:/" keeps it because the slash directly follows the colon.
    if (colon != std::string::npos && colon == m_path.size() - 1) {
        m_path += '/';
    } else if (m_path.back() == '/' && !(colon != std::string::npos && colon + 1 == m_path.size() - 1)) {
        m_path.pop_back();
    }
}

IVRAFilePath::IVRAFilePath(const IVRAFilePath& directory, const char* name) {
    if (directory.m_path.empty() || name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr ||
        std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        return;
    }
    m_path = directory.m_path;
    // A root already ends in "/", so "1,a:/" and "RECS" join without a second slash.
    if (m_path.back() != '/') m_path += '/';
    m_path += name;
}

const char* IVRAFilePath::getRawFilename() const {
    size_t slash = m_path.rfind('/');
    return slash == std::string::npos ? "" : m_path.c_str() + slash + 1;
}

// The caller's record is written only on SUCCESS; on the other results it keeps what it held.
int IVRAFilePath::getInformation(IVRAFileInformation& information) const {
    if (!inDriveForm()) return FAILURE;
    std::unique_ptr<IVRAFileInformationTranslator> translator(new (std::nothrow) IVRAFileInformationTranslator);
    if (translator == nullptr) return FAILURE;
    switch (ZAZ_FsStatFile(m_path.c_str(), translator->record())) {
        case ZAZ_FS_OK:
            information = translator->information();
            return SUCCESS;
        case ZAZ_FS_NOT_FOUND:
            return NOT_FOUND;
        default:
            return FAILURE;
    }
}

bool IVRAFilePath::exists() const {
    IVRAFileInformation information;
    return getInformation(information) == SUCCESS;
}

bool IVRAFilePath::isFile() const {
    IVRAFileInformation information;
    return getInformation(information) == SUCCESS && !information.isDirectory();
}

bool IVRAFilePath::isDirectory() const {
    IVRAFileInformation information;
    return getInformation(information) == SUCCESS && information.isDirectory();
}

uint64_t IVRAFilePath::getSize() const {
    IVRAFileInformation information;
    if (getInformation(information) != SUCCESS || information.isDirectory()) return 0;
    return information.size();
}

int IVRAFilePath::createDirectory() const {
    if (!inDriveForm()) return FAILURE;
    switch (ZAZ_FsCreateDirectory(m_path.c_str())) {
        case ZAZ_FS_OK:
            return SUCCESS;
        case ZAZ_FS_DISK_FULL:
            return DISK_FULL;
        case ZAZ_FS_NO_DIRECTORY:
            return NO_DIRECTORY;
        case ZAZ_FS_ALREADY_EXISTS:
            return ALREADY_EXISTS;
        default:
            return FAILURE;
    }
}

int IVRAFilePath::deleteFile() const {
    if (!inDriveForm()) return FAILURE;
    switch (ZAZ_FsDeleteFile(m_path.c_str())) {
        case ZAZ_FS_OK:
            return SUCCESS;
        case ZAZ_FS_NOT_FOUND:
            return NOT_FOUND;
        default:
            return FAILURE;
    }
}

int IVRAFilePath::deleteDirectory() const {
    if (!inDriveForm()) return FAILURE;
    switch (ZAZ_FsDeleteDirectory(m_path.c_str())) {
        case ZAZ_FS_OK:
            return SUCCESS;
        case ZAZ_FS_NOT_FOUND:
            return NOT_FOUND;
        case ZAZ_FS_NOT_EMPTY:
            return NOT_EMPTY;
        default:
            return FAILURE;
    }
}

// A name that is no plain name (empty, ".", "..", or with a "/") gives no sibling: a failure.
int IVRAFilePath::renameAndSetToNewPath(const UString& name) {
    IVRAFilePath parent(*this);
    parent.setToParentPath();
    IVRAFilePath sibling(parent, name.charArray());
    // A root is its own parent under setToParentPath(), so the comparison refuses to rename it.
    // Otherwise "1,a:/RECS/old" with the name "new" gives the parent "1,a:/RECS" and the sibling
    // "1,a:/RECS/new".
    if (!inDriveForm() || sibling.isEmpty() || parent == *this) return FAILURE;
    switch (ZAZ_RenameFile(m_path.c_str(), sibling.m_path.c_str())) {
        case ZAZ_FS_OK:
            // The object takes the new path only after the rename succeeded, so it keeps naming
            // the old entry after a failure.
            swap(sibling);
            return SUCCESS;
        case ZAZ_FS_NOT_FOUND:
            return NOT_FOUND;
        default:
            return FAILURE;
    }
}

void IVRAFilePath::setToParentPath() {
    size_t last = m_path.rfind('/');
    if (last == std::string::npos || last == m_path.size() - 1) return;
    // When the last slash is also the first it belongs to the root and stays: "1,a:/RECS" becomes
    // "1,a:/". With a later slash, "1,a:/RECS/x" is cut at index 9 to "1,a:/RECS".
    if (last == m_path.find('/')) {
        m_path.resize(last + 1);
    } else {
        m_path.resize(last);
    }
}

// A name the joining constructor rejects leaves this path empty, not unchanged.
void IVRAFilePath::setToChildPath(const char* name) {
    IVRAFilePath child(*this, name);
    swap(child);
}

bool IVRAFilePath::isParentDirectoryOf(const IVRAFilePath& other) const {
    if (m_path.empty() || other.m_path.empty() || m_path.size() >= other.m_path.size()) return false;
    size_t length = m_path.size();
    // Leaving out a root's final slash lets one comparison serve both forms. The character after
    // the prefix must be "/", so "1,a:/RECS" is no parent of "1,a:/RECS2". Deeper descendants
    // count as well as direct children.
    if (m_path.back() == '/') --length;
    return other.m_path.compare(0, length, m_path, 0, length) == 0 && other.m_path[length] == '/';
}

int IVRAFilePath::getDrive() const {
    size_t comma = m_path.find(',');
    if (comma == std::string::npos || comma == 0 || comma > 3) return -1;
    if (m_path[0] == '0' && comma > 1) return -1;
    int drive = 0;
    for (size_t i = 0; i < comma; ++i) {
        if (m_path[i] < '0' || m_path[i] > '9') return -1;
        drive = drive * 10 + (m_path[i] - '0');
    }
    return drive;
}

char IVRAFilePath::getPartition() const {
    size_t comma = m_path.find(',');
    // For "1,a:/RECS" the comma is at 1, the letter at 2 and the colon at 3; the size test comes
    // first so that the colon's index exists.
    if (comma == std::string::npos || comma + 2 >= m_path.size() || m_path[comma + 2] != ':') return 0;
    char letter = m_path[comma + 1];
    return letter >= 'a' && letter <= 'z' ? letter : 0;
}

uint32_t IVRAFilePath::getFreeSpaceOnPartition() const {
    int drive = getDrive();
    char partition = getPartition();
    // getDrive() accepts three digits, up to 999, so the range is tested before the cast to
    // uint8_t, which would turn 256 into 0.
    if (drive < 0 || drive > 255 || partition == 0) return 0;
    uint32_t kb = 0;
    if (ZAZ_FsPartitionFreeSpaceKb(static_cast<uint8_t>(drive), partition, &kb) != ZAZ_FS_OK) return 0;
    return kb;
}
