// HdmiOutput: the chip's HDMI transmitter: its audio output and video connector, the status of the
// attached sink (connected, HDMI or DVI, the video formats of its EDID, its preferred format, what
// audio it accepts), hot plug, the AVI InfoFrame (CEA-861) it sends, audio/video mute and HDCP 1.x.
//
// The sink is a model a test (or the HDMI layer) attaches. attachSink() lays the cable with the
// status as given and no event; plugSink() and unplugSink() are the hot-plug events: the status
// changes and the hot-plug call-back runs on the "decoder callbacks" thread (ChipNotifier). While
// no sink model was ever attached the status cannot be read.
//
// HDCP: the transmitter is given its key selection vector (KSV) and 40 encrypted device keys.
// An authentication started while a sink is connected runs on the notifier thread and ends in
// state ENCRYPTED when the keys are usable (a KSV of twenty 1 bits and twenty 0 bits, keys not all
// zero) and the sink's KSV is not on the revocation list; in R0_MISMATCH for unusable keys and
// RECEIVER_REVOKED for a revoked sink. The state-change call-back and then the success or failure
// call-back follow each change. A test can make the next authentications fail in a state of its
// choice, or raise a state-change call-back again as a link check does. The keys are never
// printed and cannot be read back; tests may only ask whether they are all zero.
#ifndef PLATFORM_CHIP_HDMIOUTPUT_H
#define PLATFORM_CHIP_HDMIOUTPUT_H

#include "platform/chip/AudioOutput.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/VideoOutput.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

class HdmiOutput {
public:
    enum { VIDEO_FORMATS = 64, HDCP_KEY_RECORDS = 40, HDCP_KEY_RECORD_SIZE = 28, KSV_SIZE = 5 };

    // HDCP states (12 encrypted; 1, 6, 13 and 14 failures).
    enum HdcpState {
        HDCP_UNPOWERED = 0,
        HDCP_INITIALISATION_FAILED = 1,
        HDCP_UNAUTHENTICATED = 2,
        HDCP_WAIT_FOR_RECEIVER = 3,
        HDCP_READ_RECEIVER_KSV = 4,
        HDCP_CHECK_R0 = 5,
        HDCP_R0_MISMATCH = 6,
        HDCP_WAIT_FOR_REPEATER = 7,
        HDCP_CHECK_REPEATER = 8,
        HDCP_REPEATER_READY = 9,
        HDCP_READ_KSV_FIFO = 10,
        HDCP_VERIFY_REPEATER = 11,
        HDCP_ENCRYPTED = 12,
        HDCP_RI_MISMATCH = 13,
        HDCP_RECEIVER_REVOKED = 14,
        HDCP_REPEATER_FAILED = 15,
        HDCP_MAX_STATE = 16
    };

    struct Status {
        bool connected;
        bool acceptsAc3;
        bool acceptsEac3;
        bool acceptsDts;
        unsigned maxPcmChannels;
        bool hdmiReceiver;  // false: a DVI sink
        bool videoFormatSupported[VIDEO_FORMATS];  // by display format code (EDID)
        unsigned preferredVideoFormat;
    };

    struct AviInfoFrame {
        bool activeFormatPresent;
        unsigned pictureAspectRatio;       // 0 none, 1 4:3, 2 16:9
        unsigned activeFormatAspectRatio;  // the AFD code
    };

    struct Settings {
        ChipCallback hotplugCallback;
        unsigned preferredVideoFormat;  // the sink's preference as the output follows it
    };

    struct HdcpSettings {
        uint8_t ksv[KSV_SIZE];
        uint8_t keys[HDCP_KEY_RECORDS][HDCP_KEY_RECORD_SIZE];
        ChipCallback successCallback;
        ChipCallback failureCallback;
        ChipCallback stateChangedCallback;
    };

    HdmiOutput();

    AudioOutput& audio() { return m_audio; }
    VideoOutput& video() { return m_video; }

    // CHIP_ERROR_NOT_AVAILABLE while no sink model is attached.
    int getStatus(Status* status) const;
    void attachSink(const Status& status);
    void detachSink();
    // Hot plug of a sink with this status (connected set), and its removal (the status then says
    // nothing of formats or audio beyond two PCM channels).
    void plugSink(const Status& status);
    void unplugSink();
    void setSinkKsv(const uint8_t ksv[KSV_SIZE]);

    void getSettings(Settings* settings) const;
    int setSettings(const Settings& settings);
    unsigned settingsWrites() const;

    int getAviInfoFrame(AviInfoFrame* frame) const;
    int setAviInfoFrame(const AviInfoFrame& frame);
    // How many times the InfoFrame was written.
    unsigned aviInfoFrameWrites() const;

    int setAvMute(bool mute);
    bool avMuted() const;
    unsigned avMuteWrites() const;

    void getHdcpSettings(HdcpSettings* settings) const;
    int setHdcpSettings(const HdcpSettings& settings);
    // CHIP_ERROR_NOT_STARTED without a connected sink.
    int startHdcpAuthentication();
    int disableHdcpAuthentication();
    unsigned hdcpState() const;
    // At most 1024 KSVs.
    int setHdcpRevokedKsvs(const uint8_t* ksvs, unsigned count);
    std::vector<std::array<uint8_t, KSV_SIZE>> revokedKsvs() const;
    bool hdcpKeysZero() const;
    unsigned hdcpAuthenticationsStarted() const;
    unsigned hdcpDisables() const;
    void failHdcpAuthentications(unsigned count, unsigned state);
    void raiseHdcpStateChange();

    void reset();

private:
    HdmiOutput(const HdmiOutput&) = delete;
    HdmiOutput& operator=(const HdmiOutput&) = delete;

    static void resolveAuthentication(void* context, int generation);
    void postHdcpCallbacks(unsigned state);  // m_mutex held
    void postHotplug();                      // m_mutex held

    AudioOutput m_audio;
    VideoOutput m_video;
    mutable std::mutex m_mutex;  // guards the fields below
    bool m_sinkAttached;
    Status m_status;
    uint8_t m_sinkKsv[KSV_SIZE];
    Settings m_settings;
    unsigned m_settingsWrites;
    AviInfoFrame m_avi;
    unsigned m_aviWrites;
    bool m_avMute;
    unsigned m_avMuteWrites;
    HdcpSettings m_hdcp;
    unsigned m_hdcpState;
    int m_hdcpGeneration;  // an authentication's resolution applies only to its own generation
    std::vector<std::array<uint8_t, KSV_SIZE>> m_revoked;
    unsigned m_failAuthentications;
    unsigned m_failState;
    unsigned m_authenticationsStarted;
    unsigned m_disables;
};

#endif
