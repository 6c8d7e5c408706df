// IdleFilterBank: a filter bank that gives no filter, for a hub whose sections the test hands it
// itself (or that is to get none).
#ifndef TESTS_SUPPORT_IDLEFILTERBANK_H
#define TESTS_SUPPORT_IDLEFILTERBANK_H

#include "slx/acquisition/AnyFilterBank.h"

class IdleFilterBank : public AnyFilterBank {
public:
    FilterHandle* requestFilter(const AnySectionMatchPattern&, AnySectionConsumer*) override { return nullptr; }
    void cancelFilter(FilterHandle*) override {}
    ZAZ_FilterBankHandle filterBankHandle() const override { return nullptr; }
};

#endif
