// What the service-list tests share: the network their services come from, and a scan's report
// made of a list of services.
#ifndef TESTS_SLX_SERVICELIST_SERVICELISTTESTSUPPORT_H
#define TESTS_SLX_SERVICELIST_SERVICELISTTESTSUPPORT_H

#include "slx/servicelist/CommonServiceList.h"

#include <initializer_list>

namespace servicelisttest {

inline constexpr int ONID = 0x233A;
inline constexpr int NID = 0x3005;

// The services as a scan reports them.
inline CountedPointerOfSolvaneServices services(std::initializer_list<Service> list) {
    CountedPointerOfSolvaneServices p(new ArrayOfService);
    for (const Service& s : list) p->push_back(s);
    return p;
}

}  // namespace servicelisttest

#endif
