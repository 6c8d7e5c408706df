// VideoStream: one video stream of a service: its PID (0x2000, none, by default) and its
// ISO/IEC 13818-1 stream type (0 by default); two streams are equal when both agree.
#ifndef SLX_VIDEOSTREAM_H
#define SLX_VIDEOSTREAM_H

class VideoStream {
public:
    VideoStream() : m_pid(0x2000), m_streamType(0) {}
    VideoStream(unsigned pid, unsigned streamType) : m_pid(pid), m_streamType(streamType) {}

    unsigned pid() const { return m_pid; }
    unsigned streamType() const { return m_streamType; }
    bool operator==(const VideoStream& other) const { return m_pid == other.m_pid && m_streamType == other.m_streamType; }
    bool operator!=(const VideoStream& other) const { return !(*this == other); }

private:
    unsigned m_pid;
    unsigned m_streamType;
};

#endif
