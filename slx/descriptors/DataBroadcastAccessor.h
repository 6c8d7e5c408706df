// Looking for a data service by its data_broadcast_id in a descriptor loop.
#ifndef SLX_DATABROADCASTACCESSOR_H
#define SLX_DATABROADCASTACCESSOR_H

class DescriptorList;

class DataBroadcastAccessor {
public:
    // True when a data broadcast descriptor (tag 0x64) of the list carries the id.
    static bool queryDataBroadcastId(const DescriptorList& list, unsigned short id);
};

#endif
