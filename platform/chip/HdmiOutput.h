// HdmiOutput: the chip's HDMI transmitter as the audio and video modules use it: its audio output,
// the status of the attached sink (what audio it accepts) and the AVI InfoFrame (CEA-861) it
// sends. The sink's status can be read only while a sink model is attached (the HDMI layer, or a
// test, attaches one); until then reading it fails.
#ifndef PLATFORM_CHIP_HDMIOUTPUT_H
#define PLATFORM_CHIP_HDMIOUTPUT_H

#include "platform/chip/AudioOutput.h"

#include <mutex>

class HdmiOutput {
public:
    struct Status {
        bool connected;
        bool acceptsAc3;
        bool acceptsEac3;
        bool acceptsDts;
        unsigned maxPcmChannels;
    };

    struct AviInfoFrame {
        bool activeFormatPresent;
        unsigned pictureAspectRatio;       // 0 none, 1 4:3, 2 16:9
        unsigned activeFormatAspectRatio;  // the AFD code
    };

    HdmiOutput();

    AudioOutput& audio() { return m_audio; }
    // CHIP_ERROR_NOT_AVAILABLE while no sink model is attached.
    int getStatus(Status* status) const;
    void attachSink(const Status& status);
    void detachSink();

    int getAviInfoFrame(AviInfoFrame* frame) const;
    int setAviInfoFrame(const AviInfoFrame& frame);
    // How many times the InfoFrame was written.
    unsigned aviInfoFrameWrites() const;

    void reset();

private:
    HdmiOutput(const HdmiOutput&) = delete;
    HdmiOutput& operator=(const HdmiOutput&) = delete;

    AudioOutput m_audio;
    mutable std::mutex m_mutex;  // guards the fields below
    bool m_sinkAttached;
    Status m_status;
    AviInfoFrame m_avi;
    unsigned m_aviWrites;
};

#endif
