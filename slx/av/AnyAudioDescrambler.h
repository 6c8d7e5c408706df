// AnyAudioDescrambler: the porting layer's descrambler channels as a DVB audio player uses them for
// an encrypted interaction-channel stream: open a channel from a four-word parameter record, set
// its four key and IV blocks, bind it to a PID, close it. A channel is an opaque handle, null for
// none. Until the porting layer has descramblers the player holds the null descrambler, whose
// channels never open, and the audio plays undescrambled.
#ifndef SLX_AV_ANYAUDIODESCRAMBLER_H
#define SLX_AV_ANYAUDIODESCRAMBLER_H

#include "slx/av/SolvaneIcsDecryptionData.h"

#include <cstdint>

class AnyAudioDescrambler {
public:
    typedef void* Channel;

    virtual Channel channelOpen(const uint32_t parameters[4]) = 0;
    // The four blocks in the order the porting layer takes them.
    virtual bool setKeysAndIVs(Channel channel, const SolvaneIcsDecryptionData::KeyBlock* const blocks[4]) = 0;
    virtual bool setPid(Channel channel, unsigned pid) = 0;
    virtual bool channelClose(Channel channel) = 0;
    virtual ~AnyAudioDescrambler() {}

    // The shared descrambler without channels.
    static AnyAudioDescrambler& nullInstance();
};

#endif
