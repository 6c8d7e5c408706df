// NullAudioDescrambler: no descrambler channels: none opens, and the other operations fail.
#ifndef SLX_AV_NULLAUDIODESCRAMBLER_H
#define SLX_AV_NULLAUDIODESCRAMBLER_H

#include "slx/av/AnyAudioDescrambler.h"

class NullAudioDescrambler : public AnyAudioDescrambler {
public:
    Channel channelOpen(const uint32_t[4]) override { return nullptr; }
    bool setKeysAndIVs(Channel, const SolvaneIcsDecryptionData::KeyBlock* const[4]) override { return false; }
    bool setPid(Channel, unsigned) override { return false; }
    bool channelClose(Channel) override { return false; }
};

#endif
