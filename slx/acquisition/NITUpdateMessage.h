// NITUpdateMessage (message 0x14): a NIT that a client of the NIT hub passes from the hub's
// call-back to its own thread; it holds a reference to the table while it travels.
#ifndef SLX_NITUPDATEMESSAGE_H
#define SLX_NITUPDATEMESSAGE_H

#include "slx/tables/NIT.h"
#include "utilities/AnyMessage.h"

class NITUpdateMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x14;

    explicit NITUpdateMessage(const CountedPointerOfNIT& nit) : m_nit(nit) {}
    int type() const override { return MessageType; }
    CountedPointerOfNIT nit() const { return m_nit; }

private:
    CountedPointerOfNIT m_nit;
};

#endif
