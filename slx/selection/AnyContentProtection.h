// AnyContentProtection: one client's wish for an output protection, held by its handle.
#ifndef SLX_SELECTION_ANYCONTENTPROTECTION_H
#define SLX_SELECTION_ANYCONTENTPROTECTION_H

class AnyContentProtection {
public:
    virtual ~AnyContentProtection() {}
};

#endif
