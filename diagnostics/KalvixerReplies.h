// KalvixerReplies: framed replies of the test protocol for other registrants of test commands
// (the recordings register), built on the test tool's protocol under the queries' lock so that
// replies never interleave and share one sequence.
#ifndef DIAGNOSTICS_KALVIXERREPLIES_H
#define DIAGNOSTICS_KALVIXERREPLIES_H

#include "dvr/AnyKalvixerReplies.h"

class KalvixerProtocol;

class KalvixerReplies : public AnyKalvixerReplies {
public:
    explicit KalvixerReplies(KalvixerProtocol& protocol) : m_protocol(protocol) {}
    void reply(const std::vector<Item>& items) override;

private:
    KalvixerProtocol& m_protocol;
};

#endif
