// StreamingPlaybackFile: the transport stream of a StreamingDownload as the playback engine reads
// it: the window downloaded so far, growing while the fetch runs, with the index made as the data
// arrived (started again when the download jumps to another part of the resource).
#ifndef PLATFORM_PLAYBACKIP_STREAMINGPLAYBACKFILE_H
#define PLATFORM_PLAYBACKIP_STREAMINGPLAYBACKFILE_H

#include "platform/chip/PlaybackFile.h"

#include <memory>

class StreamingDownload;

class StreamingPlaybackFile : public PlaybackFile {
public:
    explicit StreamingPlaybackFile(std::shared_ptr<StreamingDownload> download);

    void bounds(uint64_t* first, uint64_t* end) override;
    long read(uint64_t offset, uint8_t* buffer, size_t size) override;
    bool growing() override;
    void refreshIndex() override;

private:
    std::shared_ptr<StreamingDownload> m_download;
};

#endif
