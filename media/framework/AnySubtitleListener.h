// Where subtitle renderers hand the texts that are due.
#ifndef MEDIA_FRAMEWORK_ANYSUBTITLELISTENER_H
#define MEDIA_FRAMEWORK_ANYSUBTITLELISTENER_H

#include <cstdint>

namespace Media {

enum { SUBTITLE_TEXT = 0 };

class AnySubtitleListener {
public:
    virtual ~AnySubtitleListener() = default;
    virtual void subtitleEvent(int subtitleType, const uint8_t* data, uint32_t length, uint32_t durationMs) = 0;
};

}  // namespace Media

#endif
