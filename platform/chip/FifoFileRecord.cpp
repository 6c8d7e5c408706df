#include "platform/chip/FifoFileRecord.h"

#include <cstdio>
#include <unistd.h>

FifoFileRecord* FifoFileRecord::open(const std::string& dataFolder, const std::string& indexPath, const Settings& settings) {
    std::unique_ptr<FifoFileRecord> record(new FifoFileRecord(dataFolder, settings));
    if (!record->openFiles(indexPath)) return nullptr;
    return record.release();
}

FifoFileRecord::FifoFileRecord(const std::string& dataFolder, const Settings& settings)
    : ChunkedFileRecord(dataFolder, roundChunkBytes(settings.dataChunkBytes)), m_settings(settings) {}

void FifoFileRecord::entriesWritten(const NavigationEntry* entries, size_t count) {
    std::vector<unsigned> gone;
    {
        std::lock_guard<std::mutex> lock(m_fifoMutex);
        for (size_t i = 0; i < count; ++i) {
            unsigned number = static_cast<unsigned>(entries[i].offset / chunkBytes());
            while (m_chunks.empty() || m_chunks.back().number < number) {
                // A chunk without a unit start of its own takes the time of the one before.
                if (m_chunks.empty()) {
                    m_chunks.push_back(Chunk{number, false, 0});
                } else {
                    Chunk before = m_chunks.back();
                    m_chunks.push_back(Chunk{before.number + 1, before.haveEntries, before.lastTimeMs});
                }
            }
            Chunk& chunk = m_chunks.back();
            chunk.haveEntries = true;
            chunk.lastTimeMs = entries[i].timeMs;
            m_entries.push_back(entries[i]);
        }
        if (m_entries.empty()) return;
        uint64_t newest = m_entries.back().timeMs;
        uint64_t interval = static_cast<uint64_t>(m_settings.intervalSeconds) * 1000;
        // The oldest chunk goes once all of it is older than the interval; the chunk of the
        // newest entry is being written and stays.
        while (!m_keepAll && m_chunks.size() > 1 && m_chunks.front().haveEntries && m_chunks.front().lastTimeMs + interval < newest) {
            gone.push_back(m_chunks.front().number);
            m_chunks.pop_front();
        }
        uint64_t keptFrom = static_cast<uint64_t>(m_chunks.front().number) * chunkBytes();
        while (!m_entries.empty() && m_entries.front().offset < keptFrom) m_entries.pop_front();
    }
    for (unsigned number : gone) ::unlink((folder() + "/" + chunkName(number)).c_str());
}

bool FifoFileRecord::getPosition(Position* first, Position* last) const {
    std::lock_guard<std::mutex> lock(m_fifoMutex);
    if (m_entries.empty()) return false;
    if (first != nullptr) *first = Position{m_entries.front().offset, m_entries.front().timeMs};
    if (last != nullptr) *last = Position{m_entries.back().offset, m_entries.back().timeMs};
    return true;
}

uint64_t FifoFileRecord::firstKeptOffset() const {
    std::lock_guard<std::mutex> lock(m_fifoMutex);
    return m_chunks.empty() ? 0 : static_cast<uint64_t>(m_chunks.front().number) * chunkBytes();
}

void FifoFileRecord::keepAll(uint64_t* firstOffset, uint32_t* firstTimeMs) {
    std::lock_guard<std::mutex> lock(m_fifoMutex);
    m_keepAll = true;
    *firstOffset = m_chunks.empty() ? 0 : static_cast<uint64_t>(m_chunks.front().number) * chunkBytes();
    *firstTimeMs = m_entries.empty() ? 0 : m_entries.front().timeMs;
}
