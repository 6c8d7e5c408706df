/*
 * Passes the engine's reads on to the shared download and rebuilds or extends m_index from the
 * entries it hands over.
 */
#include "platform/playbackip/StreamingPlaybackFile.h"

#include "platform/playbackip/StreamingDownload.h"

StreamingPlaybackFile::StreamingPlaybackFile(std::shared_ptr<StreamingDownload> download) : m_download(std::move(download)) {
    // An empty index must exist before refreshIndex, which may append to it at once.
    m_index.reset(new NavigationIndex(std::vector<NavigationEntry>()));
    refreshIndex();
}

void StreamingPlaybackFile::bounds(uint64_t* first, uint64_t* end) { m_download->bounds(first, end); }

long StreamingPlaybackFile::read(uint64_t offset, uint8_t* buffer, size_t size) { return m_download->read(offset, buffer, size); }

bool StreamingPlaybackFile::growing() { return !m_download->finished(); }

void StreamingPlaybackFile::refreshIndex() {
    std::vector<NavigationEntry> entries;
    // Replaced before appending: after a drop, the entries taken belong to the new window alone.
    if (m_download->takeEntries(&entries)) m_index.reset(new NavigationIndex(std::vector<NavigationEntry>()));
    if (!entries.empty()) m_index->append(entries);
}
