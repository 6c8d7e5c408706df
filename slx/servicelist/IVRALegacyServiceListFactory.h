// IVRALegacyServiceListFactory: makes IVRALegacyServiceList, initialised with the user data
// format; the set-top root object keeps one.
#ifndef SLX_IVRALEGACYSERVICELISTFACTORY_H
#define SLX_IVRALEGACYSERVICELISTFACTORY_H

#include "slx/servicelist/AnyServiceListFactory.h"

class IVRALegacyServiceListFactory : public AnyServiceListFactory {
public:
    AnyServiceList* create(AnyServiceListControl& control, AnyServiceUserDataFactory& userDataFactory,
                           const IVRAServiceUserDataInfo* info) const override;
    void destroy(AnyServiceList* list) const override;
};

#endif
