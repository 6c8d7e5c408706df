// ComponentSelectionParameters: which components of the running service to change. Of the
// components to drop only the type matters: every current choice of a listed type is forgotten
// before the new ones apply. The caller data travels as with a service selection.
#ifndef SLX_COMPONENTSELECTIONPARAMETERS_H
#define SLX_COMPONENTSELECTIONPARAMETERS_H

#include "slx/tables/ServiceComponent.h"

class AnyOpaqueDeletableData;

class ComponentSelectionParameters {
public:
    ComponentSelectionParameters(AnyOpaqueDeletableData* callerData, int serviceHandle, const ArrayOfServiceComponent& select,
                                 const ArrayOfServiceComponent& drop)
        : m_callerData(callerData), m_serviceHandle(serviceHandle), m_select(select), m_drop(drop) {}

    AnyOpaqueDeletableData* callerData() const { return m_callerData; }
    int serviceHandle() const { return m_serviceHandle; }
    const ArrayOfServiceComponent& componentsToSelect() const { return m_select; }
    const ArrayOfServiceComponent& componentsToDrop() const { return m_drop; }

private:
    AnyOpaqueDeletableData* m_callerData;  // not owned
    int m_serviceHandle;
    ArrayOfServiceComponent m_select;
    ArrayOfServiceComponent m_drop;
};

#endif
