// DeselectServiceMessage (message 14): the control API's deselect operation for a tuner.
#ifndef SLX_DESELECTSERVICEMESSAGE_H
#define SLX_DESELECTSERVICEMESSAGE_H

#include "slx/selection/ServiceDeselectionParameters.h"
#include "utilities/AnyMessage.h"

class DeselectServiceMessage : public AnyMessage {
public:
    static constexpr int MessageType = 14;

    DeselectServiceMessage(const ServiceDeselectionParameters& parameters, int tuner) : m_parameters(parameters), m_tuner(tuner) {}

    int type() const override { return MessageType; }
    const ServiceDeselectionParameters& deselectionParameters() const { return m_parameters; }
    int tuner() const { return m_tuner; }

private:
    ServiceDeselectionParameters m_parameters;
    int m_tuner;
};

#endif
