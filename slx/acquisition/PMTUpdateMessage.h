// PMTUpdateMessage (message 0x16): a PMT client passing an update call-back on to its own thread.
// The message holds its own reference to the PMT.
#ifndef SLX_PMTUPDATEMESSAGE_H
#define SLX_PMTUPDATEMESSAGE_H

#include "slx/tables/PMT.h"
#include "utilities/AnyMessage.h"

class PMTUpdateMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x16;

    PMTUpdateMessage(const CountedPointerOfPMT& pmt, int numPmtsInPat) : m_pmt(pmt), m_numPmtsInPat(numPmtsInPat) {}
    int type() const override { return MessageType; }
    const CountedPointerOfPMT& pmt() const { return m_pmt; }
    int numPmtsInPat() const { return m_numPmtsInPat; }

private:
    CountedPointerOfPMT m_pmt;
    int m_numPmtsInPat;
};

#endif
