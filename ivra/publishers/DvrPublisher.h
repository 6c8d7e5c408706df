// DvrPublisher: recording status, raised on the control task's thread from DVR messages.
#ifndef IVRA_PUBLISHERS_DVRPUBLISHER_H
#define IVRA_PUBLISHERS_DVRPUBLISHER_H

#include "ivra/publishers/AnyDvrPublisher.h"
#include "ivra/publishers/AnyDvrListener.h"
#include "ivra/publishers/PublisherOf.h"

class DvrPublisher : public PublisherOf<AnyDvrPublisher, AnyDvrListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void dvrStatus(const IVRAReminder* event, int recordingId, unsigned int timeShiftBufferSeconds, DOREVO_RecordingsMode mode, DvrStatus reason);
};

#endif
