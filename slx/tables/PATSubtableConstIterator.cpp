#include "slx/tables/PATSubtableConstIterator.h"

#include "slx/core/BitReader.h"

unsigned PATSubtableConstIterator::programNo() const {
    BitReader r(body(), length());
    return r.getUInt16();
}

unsigned PATSubtableConstIterator::pmtPid() const {
    BitReader r(body(), length());
    r.skip(2);
    return r.getUInt16() & 0x1FFFu;
}
