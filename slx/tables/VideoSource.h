// VideoSource: an available video stream of the current service and whether it is the one
// presented.
#ifndef SLX_VIDEOSOURCE_H
#define SLX_VIDEOSOURCE_H

#include "slx/tables/VideoStream.h"

class VideoSource {
public:
    VideoSource() : m_selected(false) {}
    VideoSource(const VideoStream& stream, bool selected) : m_stream(stream), m_selected(selected) {}

    const VideoStream& stream() const { return m_stream; }
    bool selected() const { return m_selected; }

private:
    VideoStream m_stream;
    bool m_selected;
};

#endif
