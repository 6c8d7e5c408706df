// AnyServiceListFactory: makes and deletes the application's view of the service list.
#ifndef SLX_ANYSERVICELISTFACTORY_H
#define SLX_ANYSERVICELISTFACTORY_H

class AnyServiceList;
class AnyServiceListControl;
class AnyServiceUserDataFactory;
struct IVRAServiceUserDataInfo;

class AnyServiceListFactory {
public:
    virtual ~AnyServiceListFactory() {}
    // A ready list, owned by the caller (destroy it here); null when it cannot be made.
    virtual AnyServiceList* create(AnyServiceListControl& control, AnyServiceUserDataFactory& userDataFactory,
                                   const IVRAServiceUserDataInfo* info) const = 0;
    virtual void destroy(AnyServiceList* list) const = 0;
};

#endif
