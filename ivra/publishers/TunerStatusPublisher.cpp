#include "ivra/publishers/TunerStatusPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/TunerStatusPublisher", false);

}  // namespace

void TunerStatusPublisher::tuneStarted(const TransportStreamAddress& address, int tuner) {
    notify(&AnyTunerStatusListener::tuneStarted, address, tuner);
}

void TunerStatusPublisher::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, int tuner) {
    notify(&AnyTunerStatusListener::lockSucceeded, address, plpIds, tuner);
}

void TunerStatusPublisher::lockFailed(const TransportStreamAddress& address, int tuner) {
    notify(&AnyTunerStatusListener::lockFailed, address, tuner);
}

void TunerStatusPublisher::lockInProgress(const TransportStreamAddress& address, int tuner) {
    notify(&AnyTunerStatusListener::lockInProgress, address, tuner);
}

void TunerStatusPublisher::lostLock(const TransportStreamAddress& address, int tuner) {
    notify(&AnyTunerStatusListener::lostLock, address, tuner);
}

void TunerStatusPublisher::lockSucceededAnalog(const TransportStreamAddress& address, int tuner) {
    notify(&AnyTunerStatusListener::lockSucceededAnalog, address, tuner);
}

void TunerStatusPublisher::lockFailedAnalog(const TransportStreamAddress& address, int tuner) {
    notify(&AnyTunerStatusListener::lockFailedAnalog, address, tuner);
}
