// AnyDvrListener: what a listener of DvrPublisher receives. Recording status, raised on the
// control task's thread from DVR messages.
#ifndef IVRA_PUBLISHERS_ANYDVRLISTENER_H
#define IVRA_PUBLISHERS_ANYDVRLISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyDvrListener {
public:
    virtual ~AnyDvrListener() {}
    virtual void dvrStatus(const IVRAReminder* event, int recordingId, unsigned int timeShiftBufferSeconds, DOREVO_RecordingsMode mode, DvrStatus reason) = 0;
};

#endif
