#include "slx/selection/ServiceSelectionParameters.h"

const DIRU_ServiceSelectionParameters ServiceSelectionParameters::DefaultDiruParameters = {0, 0, 0, 0};
const CAServiceSelectionParams ServiceSelectionParameters::DefaultCAParameters;

ServiceSelectionParameters::ServiceSelectionParameters(int serviceHandle, AnyOpaqueDeletableData* callerData)
    : m_callerData(callerData),
      m_serviceHandle(serviceHandle),
      m_componentsGiven(false),
      m_mheg(DefaultDiruParameters),
      m_mhegGiven(false),
      m_ca(DefaultCAParameters),
      m_caDirected(false),
      m_directAddress(false),
      m_suppress(false),
      m_serviceId(0),
      m_originalNetworkId(0),
      m_transportStreamId(0),
      m_networkId(0) {}

ServiceSelectionParameters::ServiceSelectionParameters(int serviceHandle, const DIRU_ServiceSelectionParameters& mheg,
                                                       AnyOpaqueDeletableData* callerData)
    : ServiceSelectionParameters(serviceHandle, callerData) {
    m_mheg = mheg;
    m_mhegGiven = true;
}

ServiceSelectionParameters::ServiceSelectionParameters(int serviceHandle, const CAServiceSelectionParams& ca,
                                                       AnyOpaqueDeletableData* callerData)
    : ServiceSelectionParameters(serviceHandle, callerData) {
    m_ca = ca;
    m_caDirected = true;
}

ServiceSelectionParameters::ServiceSelectionParameters(int serviceHandle, bool componentsGiven,
                                                       const ArrayOfServiceComponent& components,
                                                       AnyOpaqueDeletableData* callerData)
    : ServiceSelectionParameters(serviceHandle, callerData) {
    m_componentsGiven = componentsGiven;
    m_components = components;
}

ServiceSelectionParameters::ServiceSelectionParameters(int serviceHandle, const TransportStreamAddress& address,
                                                       const UString& name, int serviceId, int originalNetworkId,
                                                       int transportStreamId, int networkId, bool suppress,
                                                       AnyOpaqueDeletableData* callerData)
    : ServiceSelectionParameters(serviceHandle, callerData) {
    m_directAddress = true;
    m_address = address;
    m_name = name;
    m_serviceId = serviceId;
    m_originalNetworkId = originalNetworkId;
    m_transportStreamId = transportStreamId;
    m_networkId = networkId;
    m_suppress = suppress;
}
