// VideoIFScalingMessage (type 36): the display scaling of a decoder set changed: whether it is
// full screen, the decoder format conversion and the display scaling windows. The control task
// posts it from the video interface's scaling event and handles it on its own thread.
#ifndef SLX_AV_VIDEOIFSCALINGMESSAGE_H
#define SLX_AV_VIDEOIFSCALINGMESSAGE_H

#include "slx/av/VideoTypes.h"
#include "slx/av/VideoWindowPair.h"
#include "slx/core/DecoderSet.h"
#include "utilities/AnyMessage.h"

class VideoIFScalingMessage : public AnyMessage {
public:
    enum { TYPE = 36 };

    VideoIFScalingMessage(DecoderSet decoderSet, bool fullScreen, DecoderFormatConversion dfc, const VideoWindowPair& windows)
        : m_decoderSet(decoderSet), m_fullScreen(fullScreen), m_dfc(dfc), m_windows(windows) {}

    int type() const override { return TYPE; }
    DecoderSet decoderSet() const { return m_decoderSet; }
    bool fullScreen() const { return m_fullScreen; }
    DecoderFormatConversion dfc() const { return m_dfc; }
    const VideoWindowPair& displayScalingWindows() const { return m_windows; }

private:
    DecoderSet m_decoderSet;
    bool m_fullScreen;
    DecoderFormatConversion m_dfc;
    VideoWindowPair m_windows;
};

#endif
