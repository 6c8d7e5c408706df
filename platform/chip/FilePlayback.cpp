#include "platform/chip/FilePlayback.h"

#include "platform/chip/Demux.h"

FilePlayback::FilePlayback(unsigned playbackIndex)
    : m_input(Demux::instance().playback(playbackIndex)), m_name("playback " + std::to_string(playbackIndex)) {
    if (m_input != nullptr) m_source.reset(new PacketSource(m_name.c_str(), m_input));
}

FilePlayback::~FilePlayback() { stop(); }

bool FilePlayback::start(const std::string& path, uint64_t bitsPerSecond, bool paced, std::string* error) {
    if (m_source == nullptr) {
        if (error != nullptr) *error = "no such playback input";
        return false;
    }
    std::shared_ptr<TransportStreamFile> file = std::make_shared<TransportStreamFile>();
    if (!file->analyse(path, bitsPerSecond, error)) return false;
    if (!m_source->start(file, PacketSource::Clock::now(), paced)) {
        if (error != nullptr) *error = "the playback thread cannot be started";
        return false;
    }
    return true;
}

void FilePlayback::stop() {
    if (m_source != nullptr) m_source->stop();
}

uint64_t FilePlayback::packetsDelivered() const { return m_source != nullptr ? m_source->packetsDelivered() : 0; }
