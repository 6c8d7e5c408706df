// AvInput: a libavformat demuxer opened over a file or over data in memory, closed with the
// object. Used by the media probe and the container playback file.
#ifndef PLATFORM_CHIP_AVINPUT_H
#define PLATFORM_CHIP_AVINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVIOContext;

class AvInput {
public:
    AvInput() = default;
    ~AvInput();

    bool openFile(const std::string& path);
    // The data must outlive the object; name helps guess the format.
    bool openMemory(const uint8_t* data, size_t size, const std::string& name);
    // The stream information read (avformat_find_stream_info); false when it cannot be.
    bool findStreamInfo();

    AVFormatContext* context() const { return m_format; }

    struct Memory {
        const uint8_t* data;
        size_t size;
        size_t position;
    };

private:
    AvInput(const AvInput&) = delete;
    AvInput& operator=(const AvInput&) = delete;

    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    Memory m_memory = {nullptr, 0, 0};
};

#endif
