// AnyPidChannelConsumer: a user of a PID channel's data beside the message filters: a decoder
// taking the PES of its PID, or a system time clock taking the PCR. Attached to a channel with
// Demux::attachConsumer, it is called under the input's lock on the thread that delivers the
// packets (a tuner's packet source, a player, or a playpump's writer) and must not call the demux.
#ifndef PLATFORM_CHIP_ANYPIDCHANNELCONSUMER_H
#define PLATFORM_CHIP_ANYPIDCHANNELCONSUMER_H

#include <cstdint>

class AnyPidChannelConsumer {
public:
    // One 188-byte transport packet of the channel's PID (sync byte checked).
    virtual void transportPacket(const uint8_t* packet) = 0;
    // Bytes of an elementary stream written to a playpump in elementary-stream mode.
    virtual void elementaryData(const uint8_t* data, unsigned size) = 0;
    // Bytes taken from the channel and not yet used up; a playpump holds back while this is high.
    virtual unsigned backlogBytes() const { return 0; }
    // The stream jumps (a playback seeks or changes direction): what is held of the old
    // position is dropped, decoding goes on with what follows.
    virtual void discontinuity() {}

protected:
    ~AnyPidChannelConsumer() = default;
};

#endif
