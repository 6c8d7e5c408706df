// FilePlayback: a transport-stream file played into a playback input of the demux, in a loop, on
// a thread of its own: at the pace of its PCR, at a fixed bit rate, or as fast as the demux takes
// it. Memory buffers need no player: whoever holds them calls the input's deliverPackets.
#ifndef PLATFORM_CHIP_FILEPLAYBACK_H
#define PLATFORM_CHIP_FILEPLAYBACK_H

#include "platform/frontends/PacketSource.h"

#include <cstdint>
#include <memory>
#include <string>

class DemuxInput;

class FilePlayback {
public:
    // Plays into the demux's playback input of that index.
    explicit FilePlayback(unsigned playbackIndex);
    ~FilePlayback();

    // Starts the file from its first packet. bitsPerSecond nonzero paces it at that rate instead
    // of its PCR; paced false delivers as fast as the demux takes it. False, with the reason in
    // error, when the file is not a transport stream or there is no such input.
    bool start(const std::string& path, uint64_t bitsPerSecond, bool paced, std::string* error);
    // Once it returns, no more packets reach the input.
    void stop();
    uint64_t packetsDelivered() const;
    DemuxInput* input() const { return m_input; }

private:
    FilePlayback(const FilePlayback&) = delete;
    FilePlayback& operator=(const FilePlayback&) = delete;

    DemuxInput* m_input;
    std::string m_name;
    std::unique_ptr<PacketSource> m_source;
};

#endif
