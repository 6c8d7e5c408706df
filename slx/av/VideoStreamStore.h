// VideoStreamStore: the video streams of a PMT, in PMT order.
#ifndef SLX_AV_VIDEOSTREAMSTORE_H
#define SLX_AV_VIDEOSTREAMSTORE_H

#include "slx/tables/VideoStream.h"

#include <vector>

typedef std::vector<VideoStream> VectorOfVideoStream;

class VideoStreamStore {
public:
    typedef VectorOfVideoStream::const_iterator const_iterator;

    void addStream(unsigned pid, unsigned streamType) { m_streams.push_back(VideoStream(pid, streamType)); }
    void removeStreams() { m_streams.clear(); }
    unsigned size() const { return static_cast<unsigned>(m_streams.size()); }
    const_iterator begin() const { return m_streams.begin(); }
    const_iterator end() const { return m_streams.end(); }
    // Replaces the vector's content by the stored streams, in order.
    void getAvailableVideoStreams(VectorOfVideoStream& out) const { out = m_streams; }

private:
    VectorOfVideoStream m_streams;
};

#endif
