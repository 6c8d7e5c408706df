#include "slx/scan/SatelliteTSEntry.h"

bool SatelliteTSEntry::getService(unsigned serviceId, unsigned originalNetworkId, unsigned transportStreamId,
                                  SatelliteServiceInfoEntry& out) const {
    for (const SatelliteServiceInfoEntry& e : m_services) {
        if (e.serviceId == serviceId && e.originalNetworkId == originalNetworkId && e.transportStreamId == transportStreamId) {
            out = e;
            return true;
        }
    }
    return false;
}

bool SatelliteTSEntry::getService(unsigned serviceId, SatelliteServiceInfoEntry& out) const {
    for (const SatelliteServiceInfoEntry& e : m_services) {
        if (e.serviceId == serviceId) {
            out = e;
            return true;
        }
    }
    return false;
}

SatelliteServiceInfoEntry* SatelliteTSEntry::find(unsigned serviceId) {
    for (SatelliteServiceInfoEntry& e : m_services) {
        if (e.serviceId == serviceId) return &e;
    }
    return nullptr;
}

void SatelliteTSEntry::updateService(unsigned serviceId, int lcn, bool visible) {
    if (SatelliteServiceInfoEntry* e = find(serviceId)) {
        e->logicalChannelNumber = lcn;
        e->visible = visible;
    }
}

void SatelliteTSEntry::updateServiceType(unsigned serviceId, ServiceType type) {
    if (SatelliteServiceInfoEntry* e = find(serviceId)) e->serviceType = type;
}

void SatelliteTSEntry::updateServiceHDSimulcastLCN(unsigned serviceId, int hdLcn, bool hdVisible) {
    if (SatelliteServiceInfoEntry* e = find(serviceId)) {
        e->hdSimulcastLogicalChannelNumber = hdLcn;
        e->hdSimulcastVisible = hdVisible;
    }
}

void SatelliteTSEntry::markServiceComplete(unsigned serviceId) {
    for (SatelliteServiceInfoEntry& e : m_services) {
        if (e.serviceId == serviceId && !e.complete) {
            e.complete = true;
            ++m_completeCount;
            return;
        }
    }
}

void SatelliteTSEntry::getIncompleteServiceEntries(SatelliteServiceInfoEntries& out) const {
    for (const SatelliteServiceInfoEntry& e : m_services) {
        if (!e.complete) out.push_back(e);
    }
}
