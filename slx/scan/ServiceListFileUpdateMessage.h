// ServiceListFileUpdateMessage (message 2050, private to the service finder's queue): the
// entries of a newly delivered service list file; the message holds a reference to them.
#ifndef SLX_SERVICELISTFILEUPDATEMESSAGE_H
#define SLX_SERVICELISTFILEUPDATEMESSAGE_H

#include "slx/servicelist/ServiceListFileData.h"
#include "utilities/AnyMessage.h"

class ServiceListFileUpdateMessage : public AnyMessage {
public:
    static constexpr int MessageType = 2050;

    explicit ServiceListFileUpdateMessage(const CountedPointerOfVectorOfServiceListFileData& list) : m_list(list) {}
    int type() const override { return MessageType; }
    // A new counted reference to the entries.
    CountedPointerOfVectorOfServiceListFileData list() const { return m_list; }

private:
    CountedPointerOfVectorOfServiceListFileData m_list;
};

#endif
