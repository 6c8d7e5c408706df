// ChannelServices: the services a scan found on one RF channel, as the control task publishes
// them to scan listeners: their handles and the channel's details.
#ifndef SLX_CHANNELSERVICES_H
#define SLX_CHANNELSERVICES_H

#include "slx/servicelist/RFChannelDetails.h"
#include "utilities/BasicArrays.h"

class ChannelServices {
public:
    ChannelServices(const VectorOfint& handles, const RFChannelDetails& details) : m_handles(handles), m_details(details) {}

    // The channel number held in the details.
    int channel() const { return m_details.channelNumber(); }
    int numberOfServices() const { return static_cast<int>(m_handles.size()); }
    // The handle at 0 <= index < numberOfServices(); -1 outside.
    int handle(int index) const {
        return index >= 0 && index < numberOfServices() ? m_handles[static_cast<unsigned>(index)] : -1;
    }
    const RFChannelDetails& channelDetails() const { return m_details; }

private:
    VectorOfint m_handles;
    RFChannelDetails m_details;
};

#endif
