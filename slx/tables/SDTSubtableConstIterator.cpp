#include "slx/tables/SDTSubtableConstIterator.h"

#include "slx/core/BitReader.h"

namespace {
const unsigned RESERVED_RUNNING_STATUS = 7;
const unsigned LAST_RUNNING_STATUS = 6;
}  // namespace

unsigned SDTSubtableConstIterator::id() const {
    BitReader r(body(), length());
    return r.getUInt16();
}

unsigned SDTSubtableConstIterator::EITPresentFollowingStatus() const {
    BitReader r(body(), length());
    r.skip(2);
    return r.getUInt8() & 0x01u;
}

unsigned SDTSubtableConstIterator::runningStatus() const {
    BitReader r(body(), length());
    r.skip(3);
    unsigned status = r.getBits(3);
    return status == RESERVED_RUNNING_STATUS ? LAST_RUNNING_STATUS : status;
}

unsigned SDTSubtableConstIterator::hasScrambledComponents() const {
    BitReader r(body(), length());
    r.skip(3);
    r.getBits(3);
    return r.getBits(1);
}

DescriptorList SDTSubtableConstIterator::descriptors() const {
    const unsigned char* entry = body();
    unsigned n = length();
    if (entry == nullptr || n <= 3) return DescriptorList();
    return DescriptorList(entry + 3, entry + n, true);
}

const unsigned char* SDTSubtableConstIterator::getDescriptors(unsigned& length) const {
    const unsigned char* entry = body();
    unsigned n = this->length();
    if (entry == nullptr || n < 5) {
        length = 0;
        return entry != nullptr ? entry + n : nullptr;
    }
    length = n - 5;
    return entry + 5;
}
