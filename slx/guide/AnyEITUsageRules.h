// AnyEITUsageRules: a platform's rules on which EIT data may be used. This system supplies none;
// the EIT hub, cache and section handler refuse to start when given any.
#ifndef SLX_ANYEITUSAGERULES_H
#define SLX_ANYEITUSAGERULES_H

class AnyEITUsageRules {
public:
    virtual ~AnyEITUsageRules() {}
};

#endif
