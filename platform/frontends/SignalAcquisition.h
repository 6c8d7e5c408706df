// SignalAcquisition: what every demodulator model does once it is told to acquire a channel. It
// is given the multiplex it will lock on (or none), gives its verdict after the broadcast's lock
// delay, and from then on plays the multiplex's stream into the demodulator's output. A multiplex
// taken off air (SimulatedBroadcast::setOffAir) is not found, and one that goes off air while
// acquired or locked is lost: the state turns to no signal. While the broadcast holds
// acquisitions (SimulatedBroadcast::setAcquisitionsHeld) one whose verdict falls due meanwhile
// stays acquiring, its stream not started. It has no lock of its own: its owner
// serialises every call.
#ifndef PLATFORM_FRONTENDS_SIGNALACQUISITION_H
#define PLATFORM_FRONTENDS_SIGNALACQUISITION_H

#include "platform/frontends/Headend.h"
#include "platform/frontends/PacketSource.h"

#include <chrono>
#include <memory>

class SignalAcquisition {
public:
    using Clock = std::chrono::steady_clock;
    enum State { IDLE, ACQUIRING, LOCKED, NO_SIGNAL };

    // The stream of a lock goes to output, played on a thread named sourceName.
    SignalAcquisition(const char* sourceName, AnyTransportStreamSink* output);

    // Starts an acquisition that will lock on mux (null: one that will find nothing). Its
    // verdict is due after the lock delay; a locked multiplex's stream starts then.
    void start(std::shared_ptr<const Multiplex> mux);
    // Back to idle: the output stops and the multiplex is forgotten.
    void stop();
    // The state now (an acquisition whose time has come has its verdict, unless held).
    State state();
    // The multiplex being acquired or locked, or null.
    const std::shared_ptr<const Multiplex>& multiplex() const { return m_mux; }
    // The time the verdict is due (or was given).
    Clock::time_point verdictAt() const { return m_verdictAt; }
    // How far the acquisition has come, 0 to 1 (1 once the verdict is given, 0 when idle).
    double progress();
    bool isDelivering() const { return m_source.isPlaying(); }

private:
    PacketSource m_source;
    bool m_started;
    bool m_streamWaiting;  // a lock's stream held back until the verdict
    Clock::time_point m_startedAt;
    Clock::time_point m_verdictAt;
    std::shared_ptr<const Multiplex> m_mux;
};

#endif
