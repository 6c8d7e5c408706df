// AnyRfInput: the tuner in front of a demodulator, as the demodulator sees it: whether it is tuned
// to a channel, where, through which filter and on which IF the channel comes out.
#ifndef PLATFORM_FRONTENDS_ANYRFINPUT_H
#define PLATFORM_FRONTENDS_ANYRFINPUT_H

#include <cstdint>

struct TunerRfState {
    bool locked;            // tuned to a channel and the synthesiser locked
    uint32_t frequencyKHz;  // the channel
    unsigned bandwidthMHz;  // the channel filter
    unsigned ifKHz;         // the IF the channel comes out on
    uint32_t tuneCount;     // counts the channel tunes (and resets), so a demodulator sees a retune
};

class AnyRfInput {
public:
    virtual TunerRfState rfState() const = 0;

protected:
    ~AnyRfInput() = default;
};

#endif
