#include "slx/guide/EITSectionConstIterator.h"

RunningStatus EITSectionConstIterator::runningStatus() const {
    unsigned status = m_position[LOOP_OFFSET] >> 5;
    return static_cast<RunningStatus>(status == 7 ? 6 : status);
}

// An entry whose loop claims more bytes than the event loop holds is refused here, so nothing
// reads its descriptors past the end of the section.
bool EITSectionConstIterator::isValid() const {
    if (remaining() < ENTRY_HEADER) return false;
    if (LOOP_OFFSET + EITEventDescriptorList::loopLength(m_position + LOOP_OFFSET) + 2 > remaining()) return false;
    return EITEventTimeRange::isValidTimeRangeData(m_position + 2) && descriptors().isValid();
}
