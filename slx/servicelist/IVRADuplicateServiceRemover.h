// IVRADuplicateServiceRemover: after a scan, finds services of the application's list that are
// the same broadcast service received more than once, keeps one of each pair and removes the
// other, handing the removed one's number, user data and (but with strategy 2) name to a survivor
// that had no number.
//
// Of a pair, the first in list order (j) is removed, and the other (k) kept, when the strategy is
// 2, when their signal qualities cannot be compared or k's is at least j's, when k's identity is
// incomplete (service id 0, transport stream id -1 or original network id 0), or when the
// strategy is 0 and k is numbered; otherwise k is removed. A numbered j is only examined when the
// strategy is not 0. Two analogue or two satellite services are never a pair. In Norway the
// other services of a removed service's transport stream get RSN -3.
#ifndef SLX_IVRADUPLICATESERVICEREMOVER_H
#define SLX_IVRADUPLICATESERVICEREMOVER_H

#include "slx/core/CountryIF.h"

class AnyDuplicateServiceComparer;
class AnyServiceList;
class AnyServiceListControl;
struct ExtendedUniqueID;

enum DuplicateStrategy : int { DUPLICATE_STRATEGY_0 = 0, DUPLICATE_STRATEGY_1 = 1, DUPLICATE_STRATEGY_2 = 2 };

class IVRADuplicateServiceRemover {
public:
    IVRADuplicateServiceRemover(AnyServiceList& list, const AnyServiceListControl& control, CountryCode country);

    void removeByComparer(DuplicateStrategy strategy, AnyDuplicateServiceComparer& comparer);
    // false: strategy 0; true: strategy 1.
    void removeByComparer(bool strategy, AnyDuplicateServiceComparer& comparer);
    // With the default rule for the remover's country.
    void removeByCountry(DuplicateStrategy strategy);
    void removeByCountry(bool strategy);
    // Marks the entry at removed and hands its number, user data and name to the one at kept.
    void duplicateDelete(int removed, int kept, ExtendedUniqueID* ids, DuplicateStrategy strategy);

private:
    AnyServiceList& m_list;
    const AnyServiceListControl& m_control;
    CountryCode m_country;
};

#endif
