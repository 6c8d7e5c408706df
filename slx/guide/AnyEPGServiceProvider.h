// AnyEPGServiceProvider: a platform's list of guide services. This system supplies none; the EIT
// cache refuses to start when given one.
#ifndef SLX_ANYEPGSERVICEPROVIDER_H
#define SLX_ANYEPGSERVICEPROVIDER_H

class AnyEPGServiceProvider {
public:
    virtual ~AnyEPGServiceProvider() {}
};

#endif
