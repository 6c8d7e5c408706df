// StcChannel: one of the chip's system time clocks (channels 0 to CHANNELS - 1), against which the
// decoders present pictures and audio frames. Its time is in 90 kHz ticks (33 bits) and runs with
// the chip's clock.
//
// In PCR mode it follows the PCR carried on its PCR PID channel: each PCR sets the clock (the
// first one, or one that jumps, counts as a discontinuity). In automatic mode it is set by the
// first timestamp a decoder offers (from the video or audio decoder as its behaviour says, or
// from whichever comes first) and then runs free. Without either it is not yet valid.
//
// Its rate follows the chip's clock at normal speed; a playback's trick modes set another rate
// (thousandths of normal: 0 holds the clock, 2000 runs it twice as fast).
//
// The timebase index, the timebase auto-configuration flag and the PCR tolerances are kept as
// given; they change nothing in this model.
#ifndef PLATFORM_CHIP_STCCHANNEL_H
#define PLATFORM_CHIP_STCCHANNEL_H

#include "platform/chip/AnyPidChannelConsumer.h"

#include <cstdint>
#include <mutex>

class PidChannel;

class StcChannel final : public AnyPidChannelConsumer {
public:
    enum { CHANNELS = 17 };
    enum Mode { MODE_AUTO = 0, MODE_PCR = 1 };
    // Which decoder's timestamp sets an automatic clock.
    enum Behaviour { BEHAVIOUR_FIRST_AVAILABLE = 0, BEHAVIOUR_VIDEO_MASTER = 1, BEHAVIOUR_AUDIO_MASTER = 2 };
    enum TransportType { TRANSPORT_TS = 0, TRANSPORT_ES = 1 };

    struct Settings {
        unsigned timebase;
        int mode;                 // Mode
        bool autoConfigTimebase;
        PidChannel* pcrPidChannel;  // PCR mode: the channel whose PCR the clock follows
        unsigned pcrOffsetThreshold;
        unsigned maxPcrError;
        bool disableTimestampCorrection;
        bool disableJitterAdjustment;
        int behaviour;            // Behaviour (automatic mode)
        int transportType;        // TransportType (automatic mode)
        unsigned offsetThreshold;
    };

    struct Status {
        bool valid;            // the clock has a time
        uint64_t pcrCount;     // PCRs taken since the settings last changed
        uint64_t discontinuities;
        uint64_t settingsWrites;  // setSettings calls since the channel opened
        uint64_t invalidations;   // invalidate calls since the channel opened
    };

    static void getDefaultSettings(unsigned index, Settings* settings);

    StcChannel(unsigned index, const Settings& settings);
    ~StcChannel();

    unsigned index() const { return m_index; }
    void getSettings(Settings* settings) const;
    // Applies new settings; a change of mode or PCR channel makes the clock invalid until it is
    // set again. CHIP_ERROR_BAD_ARGUMENT for an unknown mode.
    int setSettings(const Settings& settings);
    Status status() const;

    // The time now; false while the clock has none.
    bool value(uint64_t* stc) const;
    // Sets the time (it runs on from there).
    void setValue(uint64_t stc);
    // Forgets the time: the clock is invalid until it is set again (the next PCR, or in automatic
    // mode the next timestamp its behaviour takes).
    void invalidate();
    // The rate the clock runs at, in thousandths of the chip's clock (1000 after opening);
    // CHIP_ERROR_BAD_ARGUMENT for a negative rate. The time reached so far is kept.
    int setRate(int rate);
    int rate() const;
    // A decoder's timestamp of the first unit it is about to present: sets an automatic clock
    // that has no time yet, when the behaviour takes that decoder's timestamps.
    void offerTimestamp(uint64_t pts, bool fromVideo);

    // AnyPidChannelConsumer: the PCR packets of the PCR PID channel.
    void transportPacket(const uint8_t* packet) override;
    void elementaryData(const uint8_t*, unsigned) override {}

private:
    StcChannel(const StcChannel&) = delete;
    StcChannel& operator=(const StcChannel&) = delete;

    void setLocked(uint64_t stc, uint64_t chipNow);
    // The clock's time at chip time chipNow (m_mutex held).
    uint64_t valueAt(uint64_t chipNow) const;

    const unsigned m_index;
    mutable std::mutex m_mutex;  // guards the fields below; taken after an input's lock
    Settings m_settings;
    PidChannel* m_attached;  // the PCR channel this clock is attached to
    bool m_valid;
    uint64_t m_base;      // the clock's time at m_baseChip
    uint64_t m_baseChip;  // chip time
    int m_rate;           // thousandths of the chip's clock
    Status m_status;
};

#endif
