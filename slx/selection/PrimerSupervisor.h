// PrimerSupervisor: for fast channel change, gathers on one tuner the video PID and stream type of
// the services a client wants primed and hands them to the video primer manager. It makes sure
// the tuner is on the first service's multiplex, waits for the PMTs there, and primes when the
// control task says the main video has started decoding (process). Services of another multiplex
// and services without video are left out. Its thread, "PrimerSupervisor<tuner>", takes the tuner's
// lock reports, the PMT updates of the multiplex and the process request as messages.
//
// All supervisors share a pending count: the manager starts priming when the last supervisor that
// accepted services has registered what it found.
#ifndef SLX_SELECTION_PRIMERSUPERVISOR_H
#define SLX_SELECTION_PRIMERSUPERVISOR_H

#include "porting/media/zaz_video.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/acquisition/PMTClient.h"
#include "utilities/Active.h"
#include "utilities/AnyMessage.h"
#include "utilities/BasicArrays.h"
#include "utilities/MessageQueue.h"

#include <mutex>
#include <vector>

class AnySolvaneClient;
class AnyTuner;
class PMT;
class PMTHub;
class ServiceList;
class VideoPrimerManager;

class PrimerSupervisor : public AnyTunerObserver, public PMTClient, public Active {
public:
    enum State { CREATED = 0, IDLE = 1, TUNING = 2, AWAITING_PMT = 3, PMT_AVAILABLE = 4 };
    enum { QUEUE_SIZE = 256, STACK_SIZE = 0x8000, TERMINATE_RETRY_MS = 100 };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    class ProcessMessage : public AnyMessage {
    public:
        static constexpr int MessageType = 2048;
        int type() const override { return MessageType; }
    };

    PrimerSupervisor(const ServiceList& services, ZAZ_DeviceSource source, AnyTuner& tuner, PMTHub& pmtHub, AnySolvaneClient& videoClient);
    ~PrimerSupervisor() override;

    bool initialise();
    // The services to prime, in priority order (at least one); onCurrentTuner: the tuner is the
    // one being watched, so its PMTs are at hand.
    void setServices(const VectorOfint& services, bool onCurrentTuner);
    // The main video has started decoding: prime now, or once the PMT is there.
    void process();

    static void clearPendingInstanceCount();
    static void decrementPendingInstanceCount();
    static int pendingInstanceCount();

    State state();

    // The video stream the PMT would decode, as a prime request's PID and porting-layer type.
    static bool getVideoPidAndStreamType(const PMT& pmt, ZAZ_VideoPrimeParameters& parameters);

    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}

    void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override;
    void remove(const TransportStreamAddress&, unsigned) override {}

protected:
    void threadMain() override;

private:
    PrimerSupervisor(const PrimerSupervisor&) = delete;
    PrimerSupervisor& operator=(const PrimerSupervisor&) = delete;

    void send(AnyMessage* message);
    void handleTransportStream(const AnyMessage& message);
    void handlePmt();
    void handleProcess();
    void processVideoPrimers();
    void detachFromTuner();

    const ServiceList& m_serviceList;
    ZAZ_DeviceSource m_source;
    AnyTuner& m_tuner;
    PMTHub& m_pmtHub;
    VideoPrimerManager* m_primerManager;
    VectorOfint m_services;
    TransportStreamAddress m_multiplex;
    State m_state;
    bool m_processRequested;
    bool m_attached;
    std::mutex m_stateMutex;
    std::mutex m_addressMutex;
    MessageQueue m_queue;
};

#endif
