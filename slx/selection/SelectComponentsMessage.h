// SelectComponentsMessage (message 6): a component selection, on the control task's queue and on
// a supervisor's.
#ifndef SLX_SELECTCOMPONENTSMESSAGE_H
#define SLX_SELECTCOMPONENTSMESSAGE_H

#include "slx/selection/ComponentSelectionParameters.h"
#include "utilities/AnyMessage.h"

class SelectComponentsMessage : public AnyMessage {
public:
    static constexpr int MessageType = 6;

    explicit SelectComponentsMessage(const ComponentSelectionParameters& parameters) : m_parameters(parameters) {}

    int type() const override { return MessageType; }
    const ComponentSelectionParameters& selectionParameters() const { return m_parameters; }

private:
    ComponentSelectionParameters m_parameters;
};

#endif
