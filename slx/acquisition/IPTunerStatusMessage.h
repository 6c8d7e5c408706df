// IPTunerStatusMessage: one status of an IP tuner as its status call-back reports it (message
// 2048, private to the receiving queue), carrying the porting layer's status word.
#ifndef SLX_IPTUNERSTATUSMESSAGE_H
#define SLX_IPTUNERSTATUSMESSAGE_H

#include "utilities/AnyMessage.h"

class IPTunerStatusMessage : public AnyMessage {
public:
    enum { TYPE = 2048 };

    explicit IPTunerStatusMessage(unsigned status) : m_status(status) {}

    int type() const override { return TYPE; }
    unsigned getState() const { return m_status; }

private:
    unsigned m_status;
};

#endif
