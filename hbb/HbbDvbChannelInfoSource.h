// The channel records the browser core gives the add-on with each AIT section, from the HBB_DVB
// layer's current channel.
#ifndef HBB_HBBDVBCHANNELINFOSOURCE_H
#define HBB_HBBDVBCHANNELINFOSOURCE_H

#include "daved/AnyHbbChannelInfoSource.h"

class HbbDvbChannelInfoSource : public AnyHbbChannelInfoSource {
public:
    int getCurrentChannel() override;
    int getChannelInfoByID(int channelId, HbbChannelIds& ids) override;
};

#endif
