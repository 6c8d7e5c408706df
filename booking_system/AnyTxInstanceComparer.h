// AnyTxInstanceComparer: an ordering of a content's transmission instances, most wanted first:
// EarliestTxInstanceComparer (the earliest broadcast), BestTxInstanceComparer (the preferred
// service first, then the earliest) and HDTxInstanceComparer (an HD service first, then the
// earliest). Instances ranked equal keep their order in the content's stable sort.
#ifndef BOOKING_SYSTEM_ANYTXINSTANCECOMPARER_H
#define BOOKING_SYSTEM_ANYTXINSTANCECOMPARER_H

#include "utilities/UString.h"

class AnyBookingSystemUIApp;
class AnyTxInstance;

class AnyTxInstanceComparer {
public:
    virtual ~AnyTxInstanceComparer() {}
    // True when a is to be preferred to b.
    virtual bool less(const AnyTxInstance& a, const AnyTxInstance& b) const = 0;
};

class EarliestTxInstanceComparer : public AnyTxInstanceComparer {
public:
    bool less(const AnyTxInstance& a, const AnyTxInstance& b) const override;
};

class BestTxInstanceComparer : public AnyTxInstanceComparer {
public:
    // The preferred service id as decimal text; empty for no preference. Kept by reference.
    explicit BestTxInstanceComparer(const UString& preferredServiceId)
        : m_preferred(preferredServiceId), m_hasPreference(!preferredServiceId.isEmpty()) {}
    bool less(const AnyTxInstance& a, const AnyTxInstance& b) const override;

private:
    bool onPreferredService(const AnyTxInstance& t) const;
    const UString& m_preferred;
    bool m_hasPreference;
};

class HDTxInstanceComparer : public AnyTxInstanceComparer {
public:
    explicit HDTxInstanceComparer(AnyBookingSystemUIApp* ui) : m_ui(ui) {}
    bool less(const AnyTxInstance& a, const AnyTxInstance& b) const override;

private:
    bool onHDService(const AnyTxInstance& t) const;
    AnyBookingSystemUIApp* m_ui;
};

#endif
