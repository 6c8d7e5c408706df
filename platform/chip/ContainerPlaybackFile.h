// ContainerPlaybackFile: a media file of any container the media probe names (MP4, Matroska, AVI,
// ASF, program streams, WAV, audio elementary streams, transport streams) made playable by the
// playback engine, which plays transport streams: libavformat demultiplexes the file and its
// MPEG-TS muxer puts the tracks of the first programme into a transport stream, each on the PID
// the probe reports for it (MediaProbe::trackPid). A navigation index is built over the video
// track (else the first audio track) so that the engine can seek and rewind. A transport stream
// is taken as it is, with an index built the same way.
//
// On the PC the whole stream is made at open and held in memory; the stand-in plays short files.
#ifndef PLATFORM_CHIP_CONTAINERPLAYBACKFILE_H
#define PLATFORM_CHIP_CONTAINERPLAYBACKFILE_H

#include "platform/chip/MediaProbe.h"
#include "platform/chip/PlaybackFile.h"

#include <vector>

class ContainerPlaybackFile : public PlaybackFile {
public:
    // Null when the file cannot be read or holds no track the muxer takes. withIndex false leaves
    // the stream without an index (no seeks, no rewinding).
    static ContainerPlaybackFile* open(const std::string& path, bool withIndex);
    // The same over data in memory (fetched from the network); name helps guess the format.
    static ContainerPlaybackFile* openMemory(const uint8_t* data, size_t size, const std::string& name, bool withIndex);
    // A transport stream already in memory, indexed over the PID given (0: none).
    static ContainerPlaybackFile* fromTransportStream(std::vector<uint8_t> packets, unsigned indexPid, bool indexVideo,
                                                      unsigned videoCodec);

    void bounds(uint64_t* first, uint64_t* end) override;
    long read(uint64_t offset, uint8_t* buffer, size_t size) override;

    const std::vector<uint8_t>& stream() const { return m_stream; }
    // What the probe read in the data (empty for a stream made by fromTransportStream).
    const MediaStream& description() const { return m_description; }
    void describeAs(const MediaStream& description) { m_description = description; }

private:
    ContainerPlaybackFile() = default;
    void buildIndex(unsigned pid, bool video, unsigned videoCodec);

    std::vector<uint8_t> m_stream;
    MediaStream m_description;
};

#endif
