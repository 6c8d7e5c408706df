// RangeSearchJob: one channel scan (range search) on one tuner. It steps through the addresses a
// range-search iterator yields (the channels of a frequency plan, a fixed list, or a blind seek
// between two addresses), tunes each, lets the service finder collect the services of every
// multiplex that locks, follows the network's NIT in a network scan, tries every PLP of a DVB-T2
// channel, every symbol rate of the request and the low-priority stream of a hierarchical DVB-T
// channel, and reports to the control task's queue as ServiceListMessages (message 2):
//   status 0 (CHANNEL_STARTED)  when a tune begins, with the tuned address;
//   status 1 (CHANNEL_RESULT)   when a channel is done, with its services, network name and the
//                                tuner's signal quality, or without services;
//   status 2 (FINISHED)         at the end of the scan, or after stop(true);
//   status 3 (ABORTED)          at the end of a scan stopped by stop(false).
// Status 2 or 3 is the last report; the owner deletes the job once it has handled it. Every
// report is a blocking send to the control task's queue, so none is lost.
//
// Threads: the job works on its own command thread "RangeSearchJob" and waits there, per
// multiplex, on a private queue for the service finder's, the NIT hub's and the PDC hub's
// call-backs, which only post to it. The tuner's call-backs run on the tuner's thread and queue
// the next command. The owner (the control task) constructs, initialises, starts and stops the
// job on its own thread; stop may be called from any thread. isRunning() may be read from any
// thread.
#ifndef SLX_SCAN_RANGESEARCHJOB_H
#define SLX_SCAN_RANGESEARCHJOB_H

#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/acquisition/NITClient.h"
#include "slx/core/CountryIF.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/scan/PDCHub.h"
#include "slx/selection/LinkedListOfTransportStreamAddress.h"
#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "slx/servicelist/ServiceListMessage.h"
#include "utilities/BasicArrays.h"
#include "utilities/CommandThread.h"
#include "utilities/MessageQueue.h"
#include "utilities/UString.h"

#include <atomic>

class AnyRangeSearchIterator;
class AnyRangeSearchNITProcessor;
class AnyServiceFinder;
class AnyTuner;
class NIT;
class NITHub;

class RangeSearchJob : public AnyTunerObserver, public AnyServiceFinderObserver, public NITClient, public PDCClient {
public:
    enum : int {
        JOB_QUEUE_SIZE = 256,
        COMMAND_QUEUE_SIZE = 256,
        STACK_SIZE = 8192,
        SERVICE_SCAN_TIMEOUT_MS = 37000,            // wait for one multiplex's result
        FAST_SCAN_SERVICE_SCAN_TIMEOUT_MS = 62000,  // the same in satellite fast-scan mode
        NO_PLP = 256                                // an address's PLP id when it has none
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    // The messages of the job's private queue.
    enum MessageType : int {
        FOUND_NIT = 2048,
        FOUND_SERVICES = 2049,
        FOUND_NO_SERVICES = 2050,
        FIND_COMPLETE = 2051,
        FOUND_ACI = 2053
    };

    // References are kept, not owned; the iterator and the NIT processor (may be null) must live
    // as long as the job. The PDC hub may be null.
    RangeSearchJob(AnyTuner& tuner, unsigned tunerIndex, AnyServiceFinder& finder, NITHub& nitHub, MessageQueue& clientQueue,
                   AnyRangeSearchIterator& iterator, AnyRangeSearchNITProcessor* nitProcessor, const ArrayOfInt& symbolRates,
                   PDCHub* pdcHub);
    // Ends the command thread (a wait in progress is cut short, queued commands do nothing) and
    // detaches the job from everything it observes.
    ~RangeSearchJob() override;

    // Makes the private queue and starts the command thread; false if either fails.
    bool initialise();
    // The country the scan runs in (the control task's); in Norway the alternative frequencies a
    // terrestrial NIT announces join the network scan. Call before start.
    void setCountry(CountryCode country) { m_country = country; }
    // Starts the scan; call once, after initialise.
    void start(bool fullScan, bool networkScan, bool fastScanMode, bool multipleNetworks, bool usePredefinedFrequencyList);
    // Stops the scan: a wait in progress ends at once, and the final report follows with status 2
    // when reportFinished, else 3. Any thread.
    void stop(bool reportFinished);
    // The number of transport streams the NIT processor took from the last NIT processed.
    unsigned getNumberOfTranspondersInNIT() const { return m_transportStreamsInNIT.load(); }
    // True from start until the final report has been sent. Any thread.
    bool isRunning() const { return m_running.load(); }

    // Tuner observer (tuner's thread).
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plps, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}

    // Service finder observer (finder's thread): posted to the private queue.
    void foundServices(int tuner, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                       const UString& networkName) override;
    void foundNoServices(int tuner, const TransportStreamAddress& address) override;
    void findComplete() override;

    // NIT client (NIT hub's thread): a fresh NIT is posted, unless a NIT is already in use.
    void update(const CountedPointerOfNIT& nit, bool fresh) override;

    // PDC client.
    void foundAci(const TransportStreamAddress& address) override;

    // The commands of the job's thread; each runs the job's step of the same name.
    void executeTune(const TransportStreamAddress& address);
    void executeServiceScan(const TransportStreamAddress& address, const VectorRazidud_uint8& plps);
    void executeFinishedScan();
    void executeAbortScan();

private:
    RangeSearchJob(const RangeSearchJob&) = delete;
    RangeSearchJob& operator=(const RangeSearchJob&) = delete;

    bool setToNextFrequency(TransportStreamAddress& address);
    bool nextUnsearchedFromIterator(TransportStreamAddress& address);
    void moveToNextFrequency();
    void setToFirstSymbolRate(TransportStreamAddress& address) const;
    bool setToNextSymbolRate(TransportStreamAddress& address) const;
    void setPlpsToScan(const TransportStreamAddress& address, const VectorRazidud_uint8& plps);
    bool setToNextPlp(TransportStreamAddress& address) const;
    static bool sameT2Channel(const TransportStreamAddress& a, const TransportStreamAddress& b);
    bool moveToNextPlp(const TransportStreamAddress& address);
    void moveToNextTransportStreamAddress(const TransportStreamAddress& address);
    void waitForServiceScanToComplete(const TransportStreamAddress& address, int timeoutMs);
    void processNIT(const NIT& nit);
    void processAlternateFrequencies(const NIT& nit, LinkedListOfTransportStreamAddress& list);
    void processServices(const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                         const UString& networkName);
    void informClientNoServicesFound(const TransportStreamAddress& address);
    void report(CountedPointerOfSolvaneServices services, const TransportStreamAddress& address, const UString& networkName,
                unsigned quality, ServiceListMessage::Status status);
    unsigned calculateSignalQuality() const;
    void queue(AnyCommand* command);
    void post(AnyMessage* message);
    void emptyJobQueue();

    AnyTuner& m_tuner;
    unsigned m_tunerIndex;
    AnyServiceFinder& m_serviceFinder;
    NITHub& m_nitHub;
    MessageQueue& m_clientQueue;
    MessageQueue m_jobQueue;
    AnyRangeSearchIterator& m_iterator;
    AnyRangeSearchNITProcessor* m_nitProcessor;
    TransportStreamAddress m_currentTuneAddress;
    TransportStreamAddress m_currentScanAddress;
    VectorRazidud_uint8 m_plpsToScan;
    TransportStreamAddress m_lastScannedAddress;
    TransportStreamAddress m_resumeAddress;
    ArrayOfInt m_symbolRates;
    ArrayOfInt m_networkIdsSeen;
    ArrayOfInt m_searchedFrequencies;  // kHz, or minus the channel number of an address without a frequency
    LinkedListOfTransportStreamAddress m_nitTransportStreams;
    bool m_aborted;
    bool m_finderComplete;
    int m_seekCount;
    std::atomic<int> m_fullScan;
    bool m_networkScan;
    std::atomic<bool> m_nitInUse;           // read by the NIT hub's and the tuner's threads
    std::atomic<bool> m_scanningNitEntry;   // read by the tuner's thread in its reports
    std::atomic<bool> m_fastScanMode;
    bool m_multipleNetworks;
    bool m_usePredefinedFrequencyList;
    CommandThread m_commandThread;
    PDCHub* m_pdcHub;
    bool m_lowPriorityPending;
    std::atomic<bool> m_stopReportsFinished;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_locked;
    std::atomic<unsigned> m_transportStreamsInNIT;
    std::atomic<bool> m_running;
    std::atomic<bool> m_terminating;  // the destructor runs: commands do nothing
    CountryCode m_country;
    bool m_attachedToTuner;
    bool m_attachedToFinder;
    bool m_registeredWithNitHub;
};

#endif
