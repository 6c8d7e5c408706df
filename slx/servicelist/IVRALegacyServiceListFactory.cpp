/*
 * Builds a list in two stages, allocation and then initialise, and hands it over only when both
 * succeed; otherwise the caller gets null, and a finished list is given back through destroy.
 */
#include "slx/servicelist/IVRALegacyServiceListFactory.h"

#include "slx/servicelist/IVRALegacyServiceList.h"

#include <new>

AnyServiceList* IVRALegacyServiceListFactory::create(AnyServiceListControl& control,
                                                     AnyServiceUserDataFactory& userDataFactory,
                                                     const IVRAServiceUserDataInfo* info) const {
    IVRALegacyServiceList* list = new (std::nothrow) IVRALegacyServiceList(control, userDataFactory);
    if (list != nullptr && !list->initialise(info)) {
        delete list;
        list = nullptr;
    }
    return list;
}

void IVRALegacyServiceListFactory::destroy(AnyServiceList* list) const { delete list; }
