// IVRAFilePath: a file path in drive form, "<drive>,<partition letter>:/<path within the
// partition>" (drive 1, partition a, folder RECS: "1,a:/RECS"; the root of a drive ends in ":/"),
// with the file operations of the porting layer and their control API result codes: 0 success,
// 1 not found, 2 directory not empty, 3 already exists, 4 disk full, 5 no such directory,
// 6 failure.
//
// Paths come from the UI and from names found on removable drives. The file operations act only
// on a path in drive form (a text that names no drive and partition is a failure, 6, and never
// reaches the porting layer, which would take it as a path of the box's own file system), and the
// porting layer refuses a path that climbs out of its drive by ".." or through a link (6).
//
// Not shared between threads.
#ifndef IVRA_IVRAFILEPATH_H
#define IVRA_IVRAFILEPATH_H

#include "ivra/IVRAFileInformation.h"

#include <cstdint>
#include <string>

class IVRAFilePath {
public:
    enum Result { SUCCESS = 0, NOT_FOUND = 1, NOT_EMPTY = 2, ALREADY_EXISTS = 3, DISK_FULL = 4, NO_DIRECTORY = 5, FAILURE = 6 };

    // The empty path.
    IVRAFilePath() {}
    // The root of a partition: drive 0 to 255 and partition a to z, else the empty path.
    IVRAFilePath(int drive, char partition);
    // A text: empty for null or ""; "1,a:" gains its "/"; one final "/" is dropped unless it
    // directly follows the first colon; anything else is kept as it is.
    IVRAFilePath(const char* text);
    IVRAFilePath(const IVRAFilePath& other) = default;
    // A name in a directory: empty when the directory is empty or the name is null, empty, ".",
    // "..", or holds a "/"; else the directory, "/" and the name (no doubled "/").
    IVRAFilePath(const IVRAFilePath& directory, const char* name);
    IVRAFilePath& operator=(const IVRAFilePath& other) = default;
    void swap(IVRAFilePath& other) { m_path.swap(other.m_path); }

    const char* getRawPath() const { return m_path.c_str(); }
    // The text after the last "/"; "" without one.
    const char* getRawFilename() const;
    bool isEmpty() const { return m_path.empty(); }

    int getInformation(IVRAFileInformation& information) const;
    bool exists() const;
    bool isFile() const;
    bool isDirectory() const;
    // A file's size; 0 for a directory or on failure.
    uint64_t getSize() const;
    int createDirectory() const;
    int deleteFile() const;
    int deleteDirectory() const;
    // Renames to the sibling of that name; on success the path becomes the new one.
    int renameAndSetToNewPath(const UString& name);

    // Nothing for a path without "/" or ending in "/"; the root when the last "/" is the first;
    // else the path up to its last "/".
    void setToParentPath();
    void setToChildPath(const char* name);
    // Five characters: the root of a one-digit drive such as "1,a:/".
    bool isRootDirectory() const { return m_path.size() == 5; }
    bool isParentDirectoryOf(const IVRAFilePath& other) const;

    // The 1 to 3 digits before the first comma (a leading zero only as the single digit 0); -1
    // otherwise.
    int getDrive() const;
    // The letter a to z after the comma when a colon follows it; 0 otherwise.
    char getPartition() const;
    // In kilobytes; 0 on failure.
    uint32_t getFreeSpaceOnPartition() const;

    bool operator==(const IVRAFilePath& other) const { return m_path == other.m_path; }
    bool operator!=(const IVRAFilePath& other) const { return m_path != other.m_path; }

private:
    // Whether the path names a drive and partition, the only paths the operations act on.
    bool inDriveForm() const { return getDrive() >= 0 && getPartition() != 0; }

    std::string m_path;
};

#endif
