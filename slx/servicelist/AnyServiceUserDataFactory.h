// AnyServiceUserDataFactory: makes the application's user data object for a service.
#ifndef SLX_ANYSERVICEUSERDATAFACTORY_H
#define SLX_ANYSERVICEUSERDATAFACTORY_H

class IVRAServiceUserData;

class AnyServiceUserDataFactory {
public:
    // A new object for the service handle, owned by the caller; null when none can be made.
    virtual IVRAServiceUserData* createUserData(int handle) = 0;
    virtual ~AnyServiceUserDataFactory() {}
};

#endif
