#include "app/mediabrowser/MBFolderContents.h"

#include "app/mediabrowser/AudioFileInfo.h"
#include "ivra/CoreAnyFileInfo.h"

#include <algorithm>
#include <cstring>

bool MBFolderContentsEntryComparer::less(const MBFolderContentsEntry& a, const MBFolderContentsEntry& b) {
    if (int(a.kind) != int(b.kind)) return int(a.kind) < int(b.kind);
    unsigned la = a.name.byteLength();
    unsigned lb = b.name.byteLength();
    int c = std::memcmp(a.name.charArray(), b.name.charArray(), std::min(la, lb));
    if (c != 0) return c < 0;
    return la < lb;
}

void arraySort(ArrayOfMBFolderContentsEntry& array, ArrayComparerOfMBFolderContentsEntry& comparer) {
    size_t n = array.size();
    if (n < 2) return;
    // Positions count from 1: element p is array[p - 1].
    auto at = [&array](size_t p) -> MBFolderContentsEntry& { return array[p - 1]; };
    size_t l = n / 2 + 1;
    size_t r = n;
    MBFolderContentsEntry temporary;
    for (;;) {
        if (l > 1) {
            --l;
            temporary = at(l);
        } else {
            temporary = at(r);
            at(r) = at(1);
            if (--r == 1) {
                at(1) = temporary;
                return;
            }
        }
        size_t i = l;
        size_t j = 2 * l;
        while (j <= r) {
            if (j < r && comparer.less(at(j), at(j + 1))) ++j;
            if (comparer.less(temporary, at(j))) {
                at(i) = at(j);
                i = j;
                j = 2 * j;
            } else {
                break;
            }
        }
        at(i) = temporary;
    }
}

MBFolderContents::~MBFolderContents() { removeDirectoryListEntries(); }

void MBFolderContents::removeDirectoryListEntries() {
    for (MBFolderContentsEntry& e : m_entries) {
        if (e.record.fileInfo == nullptr) continue;
        CoreAnyFileInfo* info = e.record.fileInfo;
        // Copies of an entry share its tags: clear every holder in these contents before freeing.
        for (MBFolderContentsEntry& other : m_entries)
            if (other.record.fileInfo == info) other.record.fileInfo = nullptr;
        delete info;
    }
}

void MBFolderContents::indexNames() {
    m_byName.clear();
    m_byName.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) m_byName.emplace(std::string(m_entries[i].name.charArray(), m_entries[i].name.byteLength()), i);
    m_indexed = true;
}

bool MBFolderContents::setDirectoryListEntry(DirectoryListEntry record) {
    if (record.fileInfo == nullptr) return false;
    if (!m_indexed) indexNames();
    auto found = m_byName.find(std::string(record.name.charArray(), record.name.byteLength()));
    if (found == m_byName.end()) return false;
    MBFolderContentsEntry& e = m_entries[found->second];
    CoreAnyFileInfo* readerInfo = record.fileInfo;
    CoreAnyFileInfo* own = e.record.fileInfo;
    e.record = record;
    e.record.fileInfo = nullptr;
    const CoreAudioFileInfo* audio = dynamic_cast<const CoreAudioFileInfo*>(readerInfo);
    if (record.kind == MEDIA_FILE_AUDIO && audio != nullptr)
        e.record.fileInfo = new AudioFileInfo(audio->title(), audio->artist(), audio->album(), audio->genre(), int(audio->duration()));
    // A second report of the same file replaces the tags made from the first.
    delete own;
    return true;
}

void MBFolderContents::sortList() {
    MBFolderContentsEntryComparer comparer;
    arraySort(m_entries, comparer);
    m_indexed = false;
}

void MBFolderContents::updateAfterRename(int i, const UString& name, const IVRAFilePath& path) {
    if (i < 0 || i >= size()) return;
    m_entries[size_t(i)].name = name;
    m_entries[size_t(i)].osPath = path;
    m_indexed = false;
}

void MBFolderContents::updateAfterDelete(int i) {
    if (i < 0 || i >= size()) return;
    CoreAnyFileInfo* info = m_entries[size_t(i)].record.fileInfo;
    m_entries.erase(m_entries.begin() + i);
    m_indexed = false;
    delete info;
}
