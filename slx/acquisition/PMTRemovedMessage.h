// PMTRemovedMessage (message 0x15): a PMT client passing a remove call-back on to its own thread.
#ifndef SLX_PMTREMOVEDMESSAGE_H
#define SLX_PMTREMOVEDMESSAGE_H

#include "utilities/AnyMessage.h"

class PMTRemovedMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x15;

    explicit PMTRemovedMessage(unsigned programRemoved) : m_programRemoved(programRemoved) {}
    int type() const override { return MessageType; }
    unsigned programRemoved() const { return m_programRemoved; }

private:
    unsigned m_programRemoved;
};

#endif
