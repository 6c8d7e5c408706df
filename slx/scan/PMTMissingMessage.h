// PMTMissingMessage (message 2051, private to the service finder's queue): the PMT hub gave up
// waiting for a programme's PMT on the multiplex being read, so the completeness check, which
// counts a missing PMT as settled, runs again.
#ifndef SLX_PMTMISSINGMESSAGE_H
#define SLX_PMTMISSINGMESSAGE_H

#include "utilities/AnyMessage.h"

class PMTMissingMessage : public AnyMessage {
public:
    static constexpr int MessageType = 2051;

    explicit PMTMissingMessage(unsigned programme) : m_programme(programme) {}
    int type() const override { return MessageType; }
    unsigned programme() const { return m_programme; }

private:
    unsigned m_programme;
};

#endif
