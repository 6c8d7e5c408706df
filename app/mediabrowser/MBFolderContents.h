// MBFolderContents: the entries of one listed folder in the media browser's order (kind, then
// name by unsigned bytes, case-sensitive), the file details that the media file reader delivers
// merged in as they arrive, and the adjustments after a delete or rename. The music tags of the
// entries (AudioFileInfo) are owned by the contents and freed with them at the latest.
#ifndef APP_MEDIABROWSER_MBFOLDERCONTENTS_H
#define APP_MEDIABROWSER_MBFOLDERCONTENTS_H

#include "app/mediabrowser/MBAnyFolderContents.h"

#include <string>
#include <unordered_map>
#include <vector>

struct MBFolderContentsEntry {
    MBFolderContentsEntry() {}
    MBFolderContentsEntry(const UString& name, MediaFileTypes kind, const IVRAFilePath& path) : name(name), kind(kind), osPath(path) {}

    UString name;
    MediaFileTypes kind = MB_NOT_SUPPORTED;
    bool playable = true;
    IVRAFilePath osPath;
    IVRADlnaDevicePtr dlnaDevice;
    IVRADlnaMediaObjectPtr dlnaObject;
    // Details from the reader; fileInfo is null or an AudioFileInfo owned by the contents.
    DirectoryListEntry record;
};

class ArrayOfMBFolderContentsEntry : public std::vector<MBFolderContentsEntry> {};

class ArrayComparerOfMBFolderContentsEntry {
public:
    virtual ~ArrayComparerOfMBFolderContentsEntry() {}
    virtual bool less(const MBFolderContentsEntry& a, const MBFolderContentsEntry& b) = 0;
};

class MBFolderContentsEntryComparer : public ArrayComparerOfMBFolderContentsEntry {
public:
    bool less(const MBFolderContentsEntry& a, const MBFolderContentsEntry& b) override;
};

// In-place heapsort with one temporary element (not stable).
void arraySort(ArrayOfMBFolderContentsEntry& array, ArrayComparerOfMBFolderContentsEntry& comparer);

class MBFolderContents : public MBAnyFolderContents {
public:
    MBFolderContents() {}
    ~MBFolderContents() override;

    int size() override { return int(m_entries.size()); }
    MediaFileTypes getFileType(int i) override { return m_entries[size_t(i)].kind; }
    UString getFileName(int i) override { return m_entries[size_t(i)].name; }
    bool isFilePlayable(int i) override { return m_entries[size_t(i)].playable; }
    void setFilePlayable(int i, bool playable) override { m_entries[size_t(i)].playable = playable; }
    bool isFileOnLocalDisk(int i) override { return !m_entries[size_t(i)].osPath.isEmpty(); }
    IVRAFilePath getFilePath(int i) override { return m_entries[size_t(i)].osPath; }
    DirectoryListEntry& getDirectoryListEntryByIndex(int i) override { return m_entries[size_t(i)].record; }
    IVRADlnaMediaObjectPtr getDlnaMediaObject(int i) override { return m_entries[size_t(i)].dlnaObject; }
    IVRADlnaDevicePtr getDlnaDevice(int i) override { return m_entries[size_t(i)].dlnaDevice; }

    // Frees the music tags of every entry; the entries then hold no details.
    virtual void removeDirectoryListEntries();
    // Merges the reader's record into the first entry of the same file name; false (nothing
    // changed) without a match or when the record has no details. Music tags are copied into a
    // new AudioFileInfo; other details are not kept.
    virtual bool setDirectoryListEntry(DirectoryListEntry record);

    void addEntry(const MBFolderContentsEntry& entry) {
        m_entries.push_back(entry);
        m_indexed = false;
    }
    void sortList();
    void updateAfterRename(int i, const UString& name, const IVRAFilePath& path);
    void updateAfterDelete(int i);

private:
    // The index of the first entry of each name, made when details arrive after a change.
    void indexNames();

    ArrayOfMBFolderContentsEntry m_entries;
    std::unordered_map<std::string, size_t> m_byName;
    bool m_indexed = false;
};

#endif
