/*
 * Steps a tuner from channel to channel, or through the multiplexes of an adopted NIT, and reports
 * what is found to a client queue. The steps are commands on one command thread: a tune leads,
 * through the tuner's lock call-back, to a service scan, which queues the next tune or the end of
 * the scan. While a service scan waits, NIT hub and service finder call-backs feed it through a
 * second queue, the job queue. Scan options and the abort mark are shared between the steps, so
 * start() must set them before the first tune is queued.
 */
#include "slx/scan/RangeSearchJob.h"

#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/NITHub.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/selection/AnyRangeSearchIterator.h"
#include "slx/selection/AnyRangeSearchNITProcessor.h"
#include "slx/selection/MhegHostCalls.h"
#include "slx/tables/NIT.h"
#include "utilities/AnyCommand.h"
#include "utilities/TerminateMessage.h"
#include "utilities/os/zidad_os.h"

namespace {

// processNIT compares the job's country with this value: alternate frequencies are added to a
// NIT's list only here, and only on a terrestrial address.
const CountryCode NORWAY = 8;

// Holds a counted pointer, so the NIT stays alive while the message is queued and until the
// service scan wait deletes it.
class RangeSearchFoundNITMessage : public AnyMessage {
public:
    explicit RangeSearchFoundNITMessage(const CountedPointerOfNIT& nit) : m_nit(nit) {}
    int type() const override { return RangeSearchJob::FOUND_NIT; }
    const CountedPointerOfNIT& nit() const { return m_nit; }

private:
    CountedPointerOfNIT m_nit;
};

class RangeSearchFoundServicesMessage : public AnyMessage {
public:
    RangeSearchFoundServicesMessage(const TransportStreamAddress& where, CountedPointerOfSolvaneServices services,
                                    const UString& networkName)
        : m_where(where), m_services(services), m_networkName(networkName) {}
    int type() const override { return RangeSearchJob::FOUND_SERVICES; }
    const TransportStreamAddress& where() const { return m_where; }
    CountedPointerOfSolvaneServices services() const { return m_services; }
    const UString& networkName() const { return m_networkName; }

private:
    TransportStreamAddress m_where;
    CountedPointerOfSolvaneServices m_services;
    UString m_networkName;
};

// A message that carries only the address it is about (no services, ACI found).
class RangeSearchAddressMessage : public AnyMessage {
public:
    RangeSearchAddressMessage(int type, const TransportStreamAddress& where) : m_type(type), m_where(where) {}
    int type() const override { return m_type; }
    const TransportStreamAddress& where() const { return m_where; }

private:
    int m_type;
    TransportStreamAddress m_where;
};

class RangeSearchFindCompleteMessage : public AnyMessage {
public:
    int type() const override { return RangeSearchJob::FIND_COMPLETE; }
};

// Keeps its own copy of the address, because callers pass a local variable that is gone by the
// time the command runs. The job is held by reference and must outlive the command; the job's
// destructor ends the command thread first for that reason.
class TuneCommand : public AnyCommand {
public:
    TuneCommand(RangeSearchJob& job, const TransportStreamAddress& address) : m_job(job), m_address(address) {}
    void execute() override { m_job.executeTune(m_address); }

private:
    RangeSearchJob& m_job;
    TransportStreamAddress m_address;
};

class ServiceScanCommand : public AnyCommand {
public:
    ServiceScanCommand(RangeSearchJob& job, const TransportStreamAddress& address, const VectorRazidud_uint8& plps)
        : m_job(job), m_address(address), m_plps(plps) {}
    void execute() override { m_job.executeServiceScan(m_address, m_plps); }

private:
    RangeSearchJob& m_job;
    TransportStreamAddress m_address;
    VectorRazidud_uint8 m_plps;
};

class FinishedScanCommand : public AnyCommand {
public:
    explicit FinishedScanCommand(RangeSearchJob& job) : m_job(job) {}
    void execute() override { m_job.executeFinishedScan(); }

private:
    RangeSearchJob& m_job;
};

class AbortScanCommand : public AnyCommand {
public:
    explicit AbortScanCommand(RangeSearchJob& job) : m_job(job) {}
    void execute() override { m_job.executeAbortScan(); }

private:
    RangeSearchJob& m_job;
};

bool contains(const ArrayOfInt& values, int value) {
    for (unsigned i = 0; i < values.size(); ++i) {
        if (values[i] == value) return true;
    }
    return false;
}

bool isTerrestrial(const TransportStreamAddress& address) { return (address.getNetworkType() & ZAZ_NETWORK_TERRESTRIAL) != 0; }

// What marks a frequency as searched: its kHz, or, for an address of a channel plan that carries
// no frequency of its own (a terrestrial channel number), the channel number as a negative value,
// so that two different channels never count as one frequency.
int searchKey(const TransportStreamAddress& address) {
    // Frequency 474000 gives 474000, while channel 21 without a frequency gives -21, so the two
    // kinds of key cannot collide in m_searchedFrequencies.
    return address.getFrequency() != 0 ? static_cast<int>(address.getFrequency()) : -address.channelNumber();
}

}  // namespace

// Attaches to nothing yet: executeTune attaches to the tuner and the finder, executeServiceScan
// registers with the NIT hub, and a flag for each tells what has to be undone. nitProcessor and
// pdcHub may be null.
RangeSearchJob::RangeSearchJob(AnyTuner& tuner, unsigned tunerIndex, AnyServiceFinder& finder, NITHub& nitHub,
                               MessageQueue& clientQueue, AnyRangeSearchIterator& iterator,
                               AnyRangeSearchNITProcessor* nitProcessor, const ArrayOfInt& symbolRates, PDCHub* pdcHub)
    : m_tuner(tuner),
      m_tunerIndex(tunerIndex),
      m_serviceFinder(finder),
      m_nitHub(nitHub),
      m_clientQueue(clientQueue),
      m_iterator(iterator),
      m_nitProcessor(nitProcessor),
      m_symbolRates(symbolRates),
      m_aborted(false),
      m_finderComplete(false),
      m_seekCount(0),
      m_fullScan(0),
      m_networkScan(false),
      m_nitInUse(false),
      m_scanningNitEntry(false),
      m_fastScanMode(false),
      m_multipleNetworks(false),
      m_usePredefinedFrequencyList(false),
      m_pdcHub(pdcHub),
      m_lowPriorityPending(false),
      m_stopReportsFinished(false),
      m_locked(false),
      m_transportStreamsInNIT(0),
      m_running(false),
      m_terminating(false),
      m_country(CountryIF::OTHER),
      m_attachedToTuner(false),
      m_attachedToFinder(false),
      m_registeredWithNitHub(false) {}

// The order matters. The terminating flag makes commands that are still queued return at once, the
// message ends a service scan wait in progress, and only when the thread has gone are the
// observers detached, so no command can attach again afterwards. If a scan was still running, the
// scanning state that start() set up is undone here, since executeFinishedScan will not do it.
RangeSearchJob::~RangeSearchJob() {
    m_terminating.store(true);
    post(new TerminateMessage());
    m_commandThread.terminateAndWaitForExit();
    if (m_attachedToTuner) m_tuner.detach(*this);
    if (m_attachedToFinder) m_serviceFinder.detach(*this);
    if (m_registeredWithNitHub) m_nitHub.deregisterFromUpdates(*this);
    if (m_running.load()) {
        m_tuner.setScanningStarted(false);
        if (m_pdcHub != nullptr) m_tuner.detach(*m_pdcHub);
        m_serviceFinder.setInScanning(false);
        DIRU_ResumeFiltering(static_cast<int>(m_tunerIndex));
    }
}

bool RangeSearchJob::initialise() {
    if (!m_jobQueue.initialise(JOB_QUEUE_SIZE)) return false;
    return m_commandThread.initialise("RangeSearchJob", THREAD_PRIORITY, STACK_SIZE, COMMAND_QUEUE_SIZE);
}

// Filtering is suspended and the scanning marks are set until executeFinishedScan or the
// destructor reverses them. The first tune is queued last, because it reads the options stored
// above from the command thread.
void RangeSearchJob::start(bool fullScan, bool networkScan, bool fastScanMode, bool multipleNetworks,
                           bool usePredefinedFrequencyList) {
    m_fullScan.store(fullScan ? 1 : 0);
    m_networkScan = networkScan;
    m_fastScanMode.store(fastScanMode);
    m_multipleNetworks = multipleNetworks;
    m_usePredefinedFrequencyList = usePredefinedFrequencyList;
    m_nitInUse.store(false);
    m_seekCount = 0;
    m_finderComplete = false;
    m_running.store(true);
    DIRU_SuspendFiltering(static_cast<int>(m_tunerIndex));
    if (m_pdcHub != nullptr) m_tuner.attach(*m_pdcHub);
    m_tuner.setScanningStarted(true);
    m_serviceFinder.setInScanning(true);
    m_nitHub.clearCache();
    moveToNextFrequency();
}

// The abort is queued before the stop is made known: a wait that ends because of the stop then
// queues its next tune behind the abort, which the tune finds and finishes the scan. (Made known
// first, the stop could end the wait and the next channel be tuned before the abort arrived.)
void RangeSearchJob::stop(bool reportFinished) {
    m_stopReportsFinished.store(reportFinished);
    queue(new AbortScanCommand(*this));
    m_stopRequested.store(true);
    m_tuner.setScanningStarted(false);
    // Any message type the wait does not know ends it, so this one wakes a service scan that would
    // otherwise sit out its time limit.
    post(new TerminateMessage());
}

void RangeSearchJob::queue(AnyCommand* command) { m_commandThread.enqueueCommand(command); }

// Takes ownership: a message the queue accepts is deleted by whoever receives it, a refused one
// right here.
void RangeSearchJob::post(AnyMessage* message) {
    if (!m_jobQueue.send(message, false)) delete message;
}

void RangeSearchJob::emptyJobQueue() {
    while (AnyMessage* message = m_jobQueue.receive(0)) delete message;
}

// ---- choosing addresses -----------------------------------------------------------------------

bool RangeSearchJob::nextUnsearchedFromIterator(TransportStreamAddress& address) {
    // The iterator's addresses are not themselves recorded as searched; the loop skips those
    // already taken from a NIT, so that no multiplex is visited once by the NIT and again by the
    // channel plan.
    if (!m_iterator.nextTransportStream(address)) return false;
    while (contains(m_searchedFrequencies, searchKey(address))) {
        if (!m_iterator.nextTransportStream(address)) return false;
    }
    return true;
}

// Chooses between two sources: the list of the adopted NIT and, without one, the iterator. False
// means that nothing is left and the caller should finish the scan.
bool RangeSearchJob::setToNextFrequency(TransportStreamAddress& address) {
    if (m_networkScan && m_nitInUse.load()) {
        m_scanningNitEntry.store(true);
        if (!m_nitTransportStreams.empty()) {
            address = m_nitTransportStreams.front();
            m_nitTransportStreams.pop_front();
            int frequency = searchKey(address);
            if (!contains(m_searchedFrequencies, frequency)) m_searchedFrequencies.push_back(frequency);
            // A NIT names exact multiplexes, so from here on they are tuned one by one instead of
            // sought.
            m_fullScan.store(0);
            return true;
        }
        // With several networks the scan goes back to the iterator after the first NIT's list is
        // used up. Once the second network's list is empty too, two ids have been seen and the
        // scan ends.
        if (!m_multipleNetworks || m_networkIdsSeen.size() >= 2) return false;
        m_nitInUse.store(false);
        m_scanningNitEntry.store(false);
        // m_resumeAddress is where the iterator's walk stood when the NIT was processed. Carrying
        // on from the last NIT entry instead could skip or repeat part of the range.
        if (!m_iterator.nextTransportStream(m_resumeAddress)) return false;
        address = m_resumeAddress;
        while (contains(m_searchedFrequencies, searchKey(address))) {
            if (!m_iterator.nextTransportStream(address)) return false;
        }
        setToFirstSymbolRate(address);
        return true;
    }
    if (!nextUnsearchedFromIterator(address)) return false;
    setToFirstSymbolRate(address);
    return true;
}

void RangeSearchJob::moveToNextFrequency() {
    TransportStreamAddress address;
    if (setToNextFrequency(address)) {
        queue(new TuneCommand(*this, address));
    } else {
        queue(new FinishedScanCommand(*this));
    }
}

void RangeSearchJob::setToFirstSymbolRate(TransportStreamAddress& address) const {
    if (m_symbolRates.size() > 0) address.setSymbolRate(static_cast<unsigned>(m_symbolRates[0]));
}

// With rates 6900 and 6875, an address at 6900 moves to 6875 and one at 6875 returns false. A rate
// that is not in the list also returns false, as does any NIT entry, which keeps the rate it was
// listed with. The address is changed only when the result is true.
bool RangeSearchJob::setToNextSymbolRate(TransportStreamAddress& address) const {
    if (m_scanningNitEntry.load()) return false;
    for (unsigned i = 0; i + 1 < m_symbolRates.size(); ++i) {
        if (m_symbolRates[i] == static_cast<int>(address.getSymbolRate())) {
            address.setSymbolRate(static_cast<unsigned>(m_symbolRates[i + 1]));
            return true;
        }
    }
    return false;
}

// Puts the PLP already locked first, then the others without repeating it: PLP 1 with 0, 1 and 2
// on the channel gives 1, 0, 2. setToNextPlp then walks 1 to 0, 0 to 2, and stops after 2.
void RangeSearchJob::setPlpsToScan(const TransportStreamAddress& address, const VectorRazidud_uint8& plps) {
    if (address.getPlpId() == NO_PLP) return;
    unsigned char current = static_cast<unsigned char>(address.getPlpId());
    m_plpsToScan.push_back(current);
    for (unsigned i = 0; i < plps.size(); ++i) {
        if (plps[i] != current) m_plpsToScan.push_back(plps[i]);
    }
}

bool RangeSearchJob::setToNextPlp(TransportStreamAddress& address) const {
    for (unsigned i = 0; i + 1 < m_plpsToScan.size(); ++i) {
        if (m_plpsToScan[i] == address.getPlpId()) {
            address.setPlpId(m_plpsToScan[i + 1]);
            return true;
        }
    }
    return false;
}

// True when the addresses differ in nothing but the PLP: the copy takes over b's PLP, so any other
// difference still makes the comparison fail.
bool RangeSearchJob::sameT2Channel(const TransportStreamAddress& a, const TransportStreamAddress& b) {
    TransportStreamAddress copy(a);
    copy.setPlpId(b.getPlpId());
    return copy == b;
}

bool RangeSearchJob::moveToNextPlp(const TransportStreamAddress& address) {
    TransportStreamAddress next(address);
    if (!setToNextPlp(next)) return false;
    queue(new TuneCommand(*this, next));
    return true;
}

// Tries the smallest step first: another PLP, then another symbol rate on the same frequency, then
// a new frequency. The short-circuit matters, because setToNextFrequency uses up a NIT entry or
// moves the iterator on and must not run while the current frequency still has something to try.
void RangeSearchJob::moveToNextTransportStreamAddress(const TransportStreamAddress& address) {
    TransportStreamAddress next(address);
    if (setToNextPlp(next) || setToNextSymbolRate(next) || setToNextFrequency(next)) {
        queue(new TuneCommand(*this, next));
    } else {
        queue(new FinishedScanCommand(*this));
    }
}

// ---- commands ---------------------------------------------------------------------------------

void RangeSearchJob::executeTune(const TransportStreamAddress& address) {
    if (m_terminating.load()) return;
    // This is where an abort takes effect: executeAbortScan only leaves the mark, and the next
    // tune turns into the end of the scan.
    if (m_aborted) {
        queue(new FinishedScanCommand(*this));
        return;
    }
    report(CountedPointerOfSolvaneServices(), address, UString(), 0, ServiceListMessage::CHANNEL_STARTED);
    if (!m_attachedToTuner) {
        m_tuner.attach(*this);
        m_attachedToTuner = true;
    }
    if (!m_attachedToFinder) {
        m_serviceFinder.attach(*this);
        m_attachedToFinder = true;
    }
    m_currentTuneAddress = address;
    // Outside seek mode the tuner is sent straight to the address, and the job goes on when
    // lockSucceeded or lockFailed is called.
    if (m_fullScan.load() == 0) {
        m_tuner.setCurrentTunerChannel(address, true);
        return;
    }
    // In seek mode the iterator supplies the range as two successive addresses: the one being
    // tuned is the start and the next is the end. Later tunes do not use their address; they let
    // the tuner carry on from the channel it is locked to.
    if (m_seekCount == 0) {
        TransportStreamAddress end;
        if (m_iterator.nextTransportStream(end)) m_tuner.seekChannel(address, end, m_symbolRates);
    } else if (m_locked.load()) {
        m_tuner.continueSeekChannel();
    }
    ++m_seekCount;
}

// Runs for one lock and blocks the command thread until the wait ends, so a queued tune or abort
// is carried out only afterwards. It then decides what follows: the low priority stream, the next
// PLP or the next frequency.
void RangeSearchJob::executeServiceScan(const TransportStreamAddress& address, const VectorRazidud_uint8& plps) {
    if (m_terminating.load()) return;
    // The low priority stream shares its frequency with the high priority one just scanned, so the
    // duplicate checks could drop it; they are bypassed while it is pending.
    if (!m_lowPriorityPending) {
        if (m_tuner.isAddressSameAs(address, m_lastScannedAddress)) {
            moveToNextFrequency();
            return;
        }
        if (address == m_currentScanAddress) {
            if (m_networkScan) moveToNextFrequency();
            return;
        }
    }
    m_currentScanAddress = address;
    // The PLP list is built only on the first PLP of a channel. Rebuilding it on the second would
    // put that PLP first and visit the earlier one again.
    if (!sameT2Channel(address, m_lastScannedAddress)) setPlpsToScan(address, plps);
    if (!m_nitInUse.load()) {
        m_nitHub.registerForUpdates(*this);
        m_registeredWithNitHub = true;
    }
    waitForServiceScanToComplete(address, m_fastScanMode.load() ? FAST_SCAN_SERVICE_SCAN_TIMEOUT_MS : SERVICE_SCAN_TIMEOUT_MS);
    // When the wait adopted a NIT it has deregistered already; this covers the scans that ended
    // without adopting one.
    if (!m_nitInUse.load() && m_registeredWithNitHub) {
        m_nitHub.deregisterFromUpdates(*this);
        m_registeredWithNitHub = false;
    }
    if (m_terminating.load()) return;
    if (m_finderComplete) {
        queue(new FinishedScanCommand(*this));
        return;
    }
    m_lastScannedAddress = address;
    m_lowPriorityPending = false;
    // The test on isLowPriority keeps this from repeating: the second pass arrives with low
    // priority set and falls through to the next step.
    if (isTerrestrial(address) && address.isHierarchical() && !address.isLowPriority()) {
        TransportStreamAddress lowPriority(address);
        lowPriority.setLowPriority(true);
        m_lowPriorityPending = true;
        queue(new TuneCommand(*this, lowPriority));
        return;
    }
    if ((address.getNetworkType() & ZAZ_NETWORK_DVBT2) != 0) {
        if (moveToNextPlp(address)) return;
        m_plpsToScan.clear();
    }
    moveToNextFrequency();
}

// Collects the finder's and the hub's messages for one multiplex until both a NIT and services are
// in, the time is up or something stops it. The remaining time is always taken from the start, so
// messages do not extend the limit: with 5000 ms allowed, a message handled at 3000 ms leaves
// 2000.
void RangeSearchJob::waitForServiceScanToComplete(const TransportStreamAddress& address, int timeoutMs) {
    // With a NIT adopted earlier no further one is awaited, so services alone are enough to end
    // the wait.
    bool nitHandled = m_nitInUse.load();
    bool servicesFound = false;
    bool keepWaiting = false;
    int remaining = timeoutMs;
    ZIDAD_Time_t startTime = ZIDAD_Time();
    const bool fastScan = m_fastScanMode.load();
    // A stop that came before the lock lost its message when the lock emptied the queue.
    if (m_stopRequested.load()) remaining = 0;
    while (remaining > 0 || keepWaiting) {
        // After a channel installation table has been announced keepWaiting holds the loop open
        // past the time limit, and -1 is passed in place of the used-up time.
        AnyMessage* message = m_jobQueue.receive(remaining > 0 ? remaining : -1);
        if (message == nullptr) {
            remaining = 0;
            continue;
        }
        bool stop = false;
        switch (message->type()) {
            case FOUND_NIT: {
                // A NIT posted before the job adopted one (the hub's cached copy and a fresh one
                // may both be queued) is passed over, as the hub's later ones are: processing it
                // again would list its multiplexes twice.
                if (m_nitInUse.load() && !fastScan) break;
                // This reference points into the message, which is deleted only after the switch,
                // so it must not be used beyond that.
                const CountedPointerOfNIT& nit = static_cast<RangeSearchFoundNITMessage*>(message)->nit();
                bool taken = m_nitProcessor == nullptr ? nit->address().tid() == NIT::ACTUAL_TABLE_ID
                                                       : m_nitProcessor->isAllowedNIT(*nit, m_currentScanAddress);
                // Leaves the switch, not the loop: the remaining time is still worked out and the
                // message still deleted below.
                if (!taken) break;
                processNIT(*nit);
                int networkId = static_cast<int>(nit->networkId());
                if (m_multipleNetworks) {
                    // Here a NIT is adopted only if there are multiplexes to visit and its network
                    // is new. Otherwise nitHandled stays as it was and the wait goes on for
                    // another network's NIT.
                    if (!m_nitTransportStreams.empty() && !contains(m_networkIdsSeen, networkId)) {
                        m_networkIdsSeen.push_back(networkId);
                        m_nitHub.deregisterFromUpdates(*this);
                        m_registeredWithNitHub = false;
                        m_nitInUse.store(true);
                        nitHandled = true;
                    }
                } else if (m_usePredefinedFrequencyList) {
                    // The NIT counts as received but is not adopted, so the iterator goes on
                    // choosing the channels.
                    nitHandled = true;
                } else {
                    nitHandled = true;
                    // Adopting means deregistering and setting m_nitInUse, after which a network
                    // scan takes its addresses from the NIT's list. Without a processor there is
                    // no such list, so the NIT is only marked as received.
                    if (m_nitProcessor != nullptr && !m_nitProcessor->isSearchByNetworkIdForFastScan(m_currentScanAddress)) {
                        m_nitHub.deregisterFromUpdates(*this);
                        m_registeredWithNitHub = false;
                        m_nitInUse.store(true);
                    }
                }
                break;
            }
            case FOUND_SERVICES: {
                RangeSearchFoundServicesMessage* found = static_cast<RangeSearchFoundServicesMessage*>(message);
                // A late result for another multiplex must not be reported as this one's;
                // fast-scan mode accepts services from any address.
                if (!fastScan && !m_tuner.isAddressSameAs(found->where(), address)) break;
                processServices(found->where(), found->services(), found->networkName());
                servicesFound = true;
                keepWaiting = false;
                break;
            }
            case FOUND_NO_SERVICES:
                if (!fastScan) {
                    remaining = 0;
                    keepWaiting = false;
                }
                break;
            case FIND_COMPLETE:
                m_finderComplete = true;
                stop = true;
                break;
            case FOUND_ACI:
                keepWaiting = true;
                break;
            default:
                stop = true;
                keepWaiting = false;
                break;
        }
        int elapsed = static_cast<int>(ZIDAD_TimeSubtract(ZIDAD_Time(), startTime));
        // Fast-scan mode uses the full time even when a NIT and services have come, since more of
        // either may follow; only a stop cuts it short.
        if (fastScan) {
            remaining = stop ? 0 : timeoutMs - elapsed;
        } else if (message->type() == FOUND_NO_SERVICES) {
            // Without fast-scan mode a multiplex without services ends the wait.
            remaining = 0;
        } else {
            remaining = stop || (nitHandled && servicesFound) ? 0 : timeoutMs - elapsed;
        }
        delete message;
    }
    // Gives the client a result for this multiplex even when the wait ran out or was stopped
    // without services.
    if (!servicesFound) informClientNoServicesFound(address);
}

void RangeSearchJob::processNIT(const NIT& nit) {
    if (m_nitProcessor == nullptr) return;
    int added = m_nitProcessor->addChannels(nit, m_currentScanAddress, m_nitTransportStreams);
    // Stored before alternate frequencies are inserted, so those are not part of the count.
    m_transportStreamsInNIT.store(added > 0 ? static_cast<unsigned>(added) : 0u);
    if (m_country == NORWAY && isTerrestrial(m_currentScanAddress)) processAlternateFrequencies(nit, m_nitTransportStreams);
    m_resumeAddress = m_currentScanAddress;
}

// Adds channels on which the finder knows an alternative to a frequency in the NIT. It uses
// m_nitProcessor unchecked, which holds because processNIT returns earlier when there is none.
void RangeSearchJob::processAlternateFrequencies(const NIT& nit, LinkedListOfTransportStreamAddress& list) {
    m_serviceFinder.findAlternativeFrequencies(nit);
    ArrayOfInt alternatives;
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
        Descriptor found = it.terrestrialDeliveryDescriptor();
        if (found.isNull()) continue;
        // The descriptor codes the frequency in units of 10 Hz, so dividing by 100 gives kHz:
        // 47400000 becomes 474000.
        int frequency = static_cast<int>(TerrestrialDeliveryDescriptor(found).centreFrequency() / 100);
        m_serviceFinder.getAlternativesForFrequency(alternatives, frequency);
    }
    for (unsigned i = 0; i < alternatives.size(); ++i) {
        int channel = -1;
        if (alternatives[i] < 0 || !m_nitProcessor->getChannelIndexFromFrequency(static_cast<unsigned>(alternatives[i]), channel)) {
            continue;
        }
        TransportStreamAddress address(channel, ZAZ_NETWORK_TERRESTRIAL);
        if (!address.isValid()) continue;
        // Finds the first entry whose channel is not lower, which keeps an ascending list
        // ascending: channel 27 goes between 25 and 30.
        auto position = list.begin();
        while (position != list.end() && position->channelNumber() < channel) ++position;
        list.insert(position, address);
    }
}

// Reverses what start() and the tunes set up, then reports the outcome. An aborted scan is
// reported as ABORTED, unless stop() asked for it to count as FINISHED.
void RangeSearchJob::executeFinishedScan() {
    if (m_terminating.load()) return;
    m_tuner.setScanningStarted(false);
    if (m_attachedToTuner) {
        m_tuner.detach(*this);
        m_attachedToTuner = false;
    }
    if (m_attachedToFinder) {
        m_serviceFinder.detach(*this);
        m_attachedToFinder = false;
    }
    if (m_pdcHub != nullptr) m_tuner.detach(*m_pdcHub);
    ServiceListMessage::Status status = ServiceListMessage::FINISHED;
    if (m_aborted && !m_stopReportsFinished.load()) status = ServiceListMessage::ABORTED;
    if (m_aborted && m_stopReportsFinished.load()) {
        m_aborted = false;
        m_stopReportsFinished.store(false);
    }
    m_aborted = false;
    m_serviceFinder.setInScanning(false);
    DIRU_ResumeFiltering(static_cast<int>(m_tunerIndex));
    // The last thing the job does: once the owner has this report it may delete the job.
    m_running.store(false);
    report(CountedPointerOfSolvaneServices(), TransportStreamAddress(), UString(), 0, status);
}

// Does not end the scan itself and sends no report: m_aborted makes the next executeTune queue the
// finish. Only a scan in seek mode has a seek to break off in the tuner.
void RangeSearchJob::executeAbortScan() {
    if (m_terminating.load()) return;
    m_tuner.setScanningStarted(false);
    m_aborted = true;
    if (m_fullScan.load() == 1) m_tuner.abortSeekChannel();
    m_serviceFinder.setInScanning(false);
    DIRU_ResumeFiltering(static_cast<int>(m_tunerIndex));
}

// ---- reports ----------------------------------------------------------------------------------

void RangeSearchJob::report(CountedPointerOfSolvaneServices services, const TransportStreamAddress& address,
                            const UString& networkName, unsigned quality, ServiceListMessage::Status status) {
    // The two NIT flags are read as the message is built, so they describe the scan at the time of
    // this report. If the client queue refuses the message, it is still owned here and is deleted.
    ServiceListMessage* message = new ServiceListMessage(services, address, networkName, quality, status,
                                                         m_scanningNitEntry.load(), m_nitInUse.load());
    if (!m_clientQueue.blockingSend(message)) delete message;
}

void RangeSearchJob::processServices(const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                                     const UString& networkName) {
    report(services, address, networkName, calculateSignalQuality(), ServiceListMessage::CHANNEL_RESULT);
}

void RangeSearchJob::informClientNoServicesFound(const TransportStreamAddress& address) {
    report(CountedPointerOfSolvaneServices(), address, UString(), calculateSignalQuality(), ServiceListMessage::CHANNEL_RESULT);
}

// Gives 0 when the tuner has no signal information, which the client cannot tell from a measured
// quality of 0.
unsigned RangeSearchJob::calculateSignalQuality() const {
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams tuning = {};
    if (!m_tuner.getSignalInfo(signal, tuning)) return 0;
    return signal.quality;
}

// ---- call-backs -------------------------------------------------------------------------------

void RangeSearchJob::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plps, AnyTuner&) {
    m_locked.store(true);
    // Messages left from the previous multiplex must go before the scan of this one is queued, or
    // its wait could take them for its own.
    emptyJobQueue();
    queue(new ServiceScanCommand(*this, address, plps));
}

void RangeSearchJob::lockFailed(const TransportStreamAddress& address, AnyTuner&) {
    m_locked.store(false);
    // In seek mode a failed lock is taken as the end of the seek, not as one bad channel.
    if (m_fullScan.load() == 1) {
        queue(new FinishedScanCommand(*this));
        return;
    }
    TransportStreamAddress next(address);
    // Reports an empty result only when no PLP or symbol rate is left to try on this frequency, so
    // one that may still lock is not reported too early. The copy serves as a probe and is thrown
    // away; the next line makes the same choice again from the unchanged address.
    if (!setToNextPlp(next) && !setToNextSymbolRate(next)) informClientNoServicesFound(address);
    moveToNextTransportStreamAddress(address);
}

void RangeSearchJob::lockInProgress(const TransportStreamAddress& address, AnyTuner&) { informClientNoServicesFound(address); }

// A seek is continued only while this flag is set, so it must follow the tuner's state.
void RangeSearchJob::lostLock(const TransportStreamAddress&, AnyTuner&) { m_locked.store(false); }

void RangeSearchJob::foundServices(int, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                                   const UString& networkName) {
    post(new RangeSearchFoundServicesMessage(address, services, networkName));
}

void RangeSearchJob::foundNoServices(int, const TransportStreamAddress& address) {
    post(new RangeSearchAddressMessage(FOUND_NO_SERVICES, address));
}

void RangeSearchJob::findComplete() { post(new RangeSearchFindCompleteMessage()); }

void RangeSearchJob::foundAci(const TransportStreamAddress& address) { post(new RangeSearchAddressMessage(FOUND_ACI, address)); }

// Lets fresh NITs through only. Once one has been adopted, later ones are dropped here, except in
// fast-scan mode, where the wait goes on processing them.
void RangeSearchJob::update(const CountedPointerOfNIT& nit, bool fresh) {
    if (!fresh) return;
    if (m_nitInUse.load() && !m_fastScanMode.load()) return;
    post(new RangeSearchFoundNITMessage(nit));
}
