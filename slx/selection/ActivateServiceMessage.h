// ActivateServiceMessage (message 4): the control API's select operation, for the control task's
// thread: the selection, whether to activate even when the service is already current, the tuner
// and the decoder set.
#ifndef SLX_ACTIVATESERVICEMESSAGE_H
#define SLX_ACTIVATESERVICEMESSAGE_H

#include "slx/core/DecoderSet.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "utilities/AnyMessage.h"

class ActivateServiceMessage : public AnyMessage {
public:
    static constexpr int MessageType = 4;

    ActivateServiceMessage(const ServiceSelectionParameters& parameters, bool forceActivation, int tuner, DecoderSet decoderSet)
        : m_parameters(parameters), m_forceActivation(forceActivation), m_tuner(tuner), m_decoderSet(decoderSet) {}

    int type() const override { return MessageType; }
    const ServiceSelectionParameters& selectionParameters() const { return m_parameters; }
    bool forceActivation() const { return m_forceActivation; }
    int tuner() const { return m_tuner; }
    DecoderSet decoderSet() const { return m_decoderSet; }

private:
    ServiceSelectionParameters m_parameters;
    bool m_forceActivation;
    int m_tuner;
    DecoderSet m_decoderSet;
};

#endif
