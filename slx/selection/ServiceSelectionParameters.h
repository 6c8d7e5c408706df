// ServiceSelectionParameters: what to select, as a request travels from the control API down to
// the service supervisor of one tuner: the service handle (the logical service; -1 for a
// direct-address request), optionally the requester's own components, the MHEG engine's four
// selection words, the CA part, or a multiplex named directly with the service's name and ids.
//
// A value type. Copying copies the arrays and strings, and the caller data pointer only: the
// object behind it passes to the supervisor that receives the request, which hands it back with
// the status reports about this request and then deletes it.
#ifndef SLX_SERVICESELECTIONPARAMETERS_H
#define SLX_SERVICESELECTIONPARAMETERS_H

#include "slx/core/DIRU_ServiceSelectionParameters.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/CAServiceSelectionParams.h"
#include "slx/tables/ServiceComponent.h"
#include "utilities/UString.h"

class AnyOpaqueDeletableData;

class ServiceSelectionParameters {
public:
    // The plain selection of a service of the service list.
    ServiceSelectionParameters(int serviceHandle, AnyOpaqueDeletableData* callerData);
    // An MHEG request: the four words are given.
    ServiceSelectionParameters(int serviceHandle, const DIRU_ServiceSelectionParameters& mheg, AnyOpaqueDeletableData* callerData);
    // A CA-directed request.
    ServiceSelectionParameters(int serviceHandle, const CAServiceSelectionParams& ca, AnyOpaqueDeletableData* callerData);
    // A request with the requester's components.
    ServiceSelectionParameters(int serviceHandle, bool componentsGiven, const ArrayOfServiceComponent& components,
                               AnyOpaqueDeletableData* callerData);
    // A direct-address request (an IP stream: handle -1, name "internet_channel", ids 0).
    ServiceSelectionParameters(int serviceHandle, const TransportStreamAddress& address, const UString& name, int serviceId,
                               int originalNetworkId, int transportStreamId, int networkId, bool suppress,
                               AnyOpaqueDeletableData* callerData);

    AnyOpaqueDeletableData* callerData() const { return m_callerData; }
    int serviceHandle() const { return m_serviceHandle; }
    bool componentsGiven() const { return m_componentsGiven; }
    const ArrayOfServiceComponent& components() const { return m_components; }
    const DIRU_ServiceSelectionParameters& mhegParameters() const { return m_mheg; }
    bool mhegParametersGiven() const { return m_mhegGiven; }
    const CAServiceSelectionParams& caParameters() const { return m_ca; }
    bool caDirected() const { return m_caDirected; }
    bool directAddress() const { return m_directAddress; }
    bool suppress() const { return m_suppress; }
    const TransportStreamAddress& address() const { return m_address; }
    const UString& name() const { return m_name; }
    int serviceId() const { return m_serviceId; }
    int originalNetworkId() const { return m_originalNetworkId; }
    int transportStreamId() const { return m_transportStreamId; }
    int networkId() const { return m_networkId; }

    // The all-zero MHEG words and the default CA record every constructor starts from.
    static const DIRU_ServiceSelectionParameters DefaultDiruParameters;
    static const CAServiceSelectionParams DefaultCAParameters;

private:
    AnyOpaqueDeletableData* m_callerData;  // not owned
    int m_serviceHandle;
    bool m_componentsGiven;
    ArrayOfServiceComponent m_components;
    DIRU_ServiceSelectionParameters m_mheg;
    bool m_mhegGiven;
    CAServiceSelectionParams m_ca;
    bool m_caDirected;
    bool m_directAddress;
    bool m_suppress;
    TransportStreamAddress m_address;
    UString m_name;
    int m_serviceId;
    int m_originalNetworkId;
    int m_transportStreamId;
    int m_networkId;
};

#endif
