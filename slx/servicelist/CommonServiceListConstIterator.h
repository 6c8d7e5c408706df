// CommonServiceListConstIterator: a position in the common service list. It takes the list's
// mutex only to copy the entry it reads, so it may be held across changes of the list: it then
// reads whatever entry stands at its position, and a position outside the list reads as the
// default service record with no marks.
#ifndef SLX_COMMONSERVICELISTCONSTITERATOR_H
#define SLX_COMMONSERVICELISTCONSTITERATOR_H

#include "slx/servicelist/AnyServiceListConstIterator.h"
#include "slx/servicelist/ServiceListEntry.h"

class CommonServiceList;

class CommonServiceListConstIterator : public AnyServiceListConstIterator {
public:
    CommonServiceListConstIterator(const CommonServiceList& list, int position);

    int next() override { return ++m_position; }
    int previous() override { return --m_position; }
    // Equal positions; an iterator of another kind is never equal.
    bool operator==(const AnyServiceListConstIterator& other) const override;
    bool uiDeleted() const override;
    bool notFoundInLastScan() const override;
    const Service& service() const override;
    AnyServiceListConstIterator* clone() const override;

    int position() const { return m_position; }

private:
    // Copies the entry at the position; false (default entry) outside the list.
    bool read() const;

    const CommonServiceList* m_list;  // not owned
    int m_position;
    mutable ServiceListEntry m_entry;  // the copy service() hands out
};

#endif
