// AnySDTUsageRules: rules a product may give the SDT and BAT hub for the SDTs it keeps. The hub
// hands them to its cache; no rule is consulted yet, and the receiver gives none.
#ifndef SLX_ANYSDTUSAGERULES_H
#define SLX_ANYSDTUSAGERULES_H

class AnySDTUsageRules {
public:
    virtual ~AnySDTUsageRules() {}
};

#endif
