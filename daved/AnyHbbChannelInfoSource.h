// Where the message processor finds the broadcast channel an AIT belongs to: the HbbTV DVB
// layer's current channel and channel records (until that layer is built, the processor has none
// and drops AIT updates).
#ifndef DAVED_ANYHBBCHANNELINFOSOURCE_H
#define DAVED_ANYHBBCHANNELINFOSOURCE_H

#include <cstdint>

struct HbbChannelIds {
    uint16_t originalNetworkId = 0;
    uint16_t transportStreamId = 0;
    uint16_t serviceId = 0;
};

class AnyHbbChannelInfoSource {
public:
    virtual ~AnyHbbChannelInfoSource() {}
    // The channel id of the current channel.
    virtual int getCurrentChannel() = 0;
    // 1 with ids filled when the channel is known, any other value when not.
    virtual int getChannelInfoByID(int channelId, HbbChannelIds& ids) = 0;
};

#endif
