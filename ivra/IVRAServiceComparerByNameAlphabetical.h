// IVRAServiceComparerByNameAlphabetical: orders services of the application's list by name, in a
// plain byte comparison of the UTF-8 texts.
#ifndef IVRA_IVRASERVICECOMPARERBYNAMEALPHABETICAL_H
#define IVRA_IVRASERVICECOMPARERBYNAMEALPHABETICAL_H

#include "slx/servicelist/AnyServiceComparer.h"

class AnyServiceList;

class IVRAServiceComparerByNameAlphabetical : public AnyServiceComparer {
public:
    explicit IVRAServiceComparerByNameAlphabetical(const AnyServiceList& list) : m_list(list) {}
    bool less(int a, int b) const override;

private:
    const AnyServiceList& m_list;
};

#endif
