// ServiceListUpdater: gives the services of the service list that have no logical channel number
// the numbering a NIT holds for them (channel number, HD simulcast number, PLP and the visible,
// numeric and HD flags). Runs on its caller's thread; the list takes its own lock per call.
#ifndef SLX_SERVICELISTUPDATER_H
#define SLX_SERVICELISTUPDATER_H

class AnyNITServiceInfo;
class ServiceList;

class ServiceListUpdater {
public:
    // Services of this original network stop the walk: nothing is applied.
    enum : int { STOPPING_ONID = 70 };

    explicit ServiceListUpdater(ServiceList& list) : m_list(list) {}

    // Collects the renumbered copies over the whole list first, then stores them in walk order.
    void updateFromNIT(const AnyNITServiceInfo& info);

private:
    ServiceList& m_list;
};

#endif
