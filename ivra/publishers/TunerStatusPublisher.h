// TunerStatusPublisher: tuner events with the index of the reporting tuner, raised by the control
// task's tuner observer on the tuner's thread.
#ifndef IVRA_PUBLISHERS_TUNERSTATUSPUBLISHER_H
#define IVRA_PUBLISHERS_TUNERSTATUSPUBLISHER_H

#include "ivra/publishers/AnyTunerStatusPublisher.h"
#include "ivra/publishers/AnyTunerStatusListener.h"
#include "ivra/publishers/PublisherOf.h"

class TunerStatusPublisher : public PublisherOf<AnyTunerStatusPublisher, AnyTunerStatusListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void tuneStarted(const TransportStreamAddress& address, int tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, int tuner) override;
    void lockFailed(const TransportStreamAddress& address, int tuner) override;
    void lockInProgress(const TransportStreamAddress& address, int tuner) override;
    void lostLock(const TransportStreamAddress& address, int tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress& address, int tuner) override;
    void lockFailedAnalog(const TransportStreamAddress& address, int tuner) override;
};

#endif
