// SDTUpdateMessage (message 0x12): an SDT that a client of the SDT and BAT hub passes from the
// hub's call-back to its own thread; it holds a reference to the table while it travels.
#ifndef SLX_SDTUPDATEMESSAGE_H
#define SLX_SDTUPDATEMESSAGE_H

#include "slx/tables/SDT.h"
#include "utilities/AnyMessage.h"

class SDTUpdateMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x12;

    explicit SDTUpdateMessage(const CountedPointerOfSDT& sdt) : m_sdt(sdt) {}
    int type() const override { return MessageType; }
    CountedPointerOfSDT sdt() const { return m_sdt; }

private:
    CountedPointerOfSDT m_sdt;
};

#endif
