// EITClearMessage (message 2048, private to the EIT hub's queue): clears the EIT cache on the
// hub's thread. The hub's own request carries 0x1FFFF and service id 0; only service id 0 clears.
#ifndef SLX_EITCLEARMESSAGE_H
#define SLX_EITCLEARMESSAGE_H

#include "utilities/AnyMessage.h"

class EITClearMessage : public AnyMessage {
public:
    static constexpr int MessageType = 2048;
    enum : unsigned { ANY_NETWORK = 0x1FFFF };

    EITClearMessage(unsigned onid, unsigned sid) : m_onid(onid), m_sid(sid) {}
    int type() const override { return MessageType; }
    unsigned onid() const { return m_onid; }
    unsigned sid() const { return m_sid; }

private:
    unsigned m_onid;
    unsigned m_sid;
};

#endif
