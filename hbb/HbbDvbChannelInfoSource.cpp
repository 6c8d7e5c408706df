/*
 * Answers channel queries from the HBB_DVB layer and narrows the ids to 16 bits.
 */
#include "hbb/HbbDvbChannelInfoSource.h"

#include "hbb_src/HbbDvb.h"

#include <cstring>

int HbbDvbChannelInfoSource::getCurrentChannel() { return HBB_DVB_GetCurrentChannel(); }

int HbbDvbChannelInfoSource::getChannelInfoByID(int channelId, HbbChannelIds& ids) {
    HBB_DVB_Channel channel;
    std::memset(&channel, 0, sizeof channel);
    if (!HBB_DVB_GetChannelInfoByID(channelId, &channel)) return 0;
    // Written only after a successful lookup; on a 0 result the caller's ids stay as they were.
    ids.originalNetworkId = uint16_t(channel.originalNetworkId);
    ids.transportStreamId = uint16_t(channel.transportStreamId);
    ids.serviceId = uint16_t(channel.serviceId);
    return 1;
}
