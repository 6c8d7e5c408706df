/*
 * Runs the service selection of one tuner on a thread of its own, which takes requests and
 * call-backs from a single queue one at a time. An activation records the logical service and
 * tunes to the actual one; the lock starts the PMT timer and the table registrations; the first
 * PMT of the actual service runs the components and makes the selection active. Later PMTs adjust
 * the components, and SDT updates can put a replacement service in the logical one's place or
 * bring the logical one back. The component lists and the runner are also used directly by calling
 * threads, under the component lock, while observers are told after that lock is released.
 * initialise() has to come before the other calls.
 */
#include "slx/selection/ServiceSupervisor.h"

#include "porting/system/zaz_settings.h"
#include "profile/ProfileAccessors.h"
#include "slx/acquisition/AnyPMTCache.h"
#include "slx/acquisition/AnyRCTHub.h"
#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/PMTRemovedMessage.h"
#include "slx/acquisition/PMTUpdateMessage.h"
#include "slx/acquisition/SDTUpdateMessage.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/core/LinkageType.h"
#include "slx/core/MPEG.h"
#include "slx/descriptors/ContentProtectionDescriptor.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/NordigContentProtectionDescriptor.h"
#include "slx/selection/AnyCopyProtectionOutput.h"
#include "slx/selection/AnyEITActivity.h"
#include "slx/selection/AnyMHEGAvailabilityObserver.h"
#include "slx/selection/AnyMHEGClient.h"
#include "slx/selection/AnyServiceSelector.h"
#include "slx/av/AnySubtitleControl.h"
#include "slx/av/AnySubtitleIF.h"
#include "slx/selection/ComponentSelectionParameters.h"
#include "slx/selection/MhegHostCalls.h"
#include "slx/selection/SelectComponentsMessage.h"
#include "slx/selection/ServiceComponentLists.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/WaitingServiceComponentSelector.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutMessage.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("slx/servicesupervisor", false);

const unsigned NO_PID = ServiceComponent::NO_PID;
// Matches none of the countries below, so until setCountry() is called running status 2 counts as
// running, the Nordic checks are off and no splash picture is shown.
const CountryCode NO_COUNTRY = 0xFFFF;
// The countries with behaviour of their own here; isServiceRunning(), isNordigCountry() and
// showSplashIFrame() each test a different group of them.
const CountryCode DENMARK = 2, FINLAND = 3, NETHERLANDS = 7, NORWAY = 8, SWEDEN = 12, UNITED_KINGDOM = 13, IRELAND = 37,
                  NEW_ZEALAND = 39;

typedef AnyServiceStatusObserver Status;

// Returns a pointer into the caller's array, so it holds only while that array lives unchanged.
// Entries whose PMT is null are passed over, and a programme that is not found gives null.
const CountedPointerOfPMT* findPmt(const ArrayOfPMTEntry& entries, unsigned programme) {
    for (const PMTEntry& e : entries) {
        if (!e.pmt.isNull() && e.pmt->programNo() == programme) return &e.pmt;
    }
    return nullptr;
}

}  // namespace

// The private messages of the supervisor's queue.
class ServiceSupervisor::ActivateMessage : public AnyMessage {
public:
    // handleMessage() chooses its static_cast by this number alone, so it has to differ from the
    // type of every other message that can reach the queue.
    enum { TYPE = 0x800 };
    ActivateMessage(const ServiceSelectionParameters& p, AudioIF* audio, SystemTimeClockIF* clock, DecoderSet set)
        : m_parameters(p), m_audio(audio), m_clock(clock), m_set(set) {}
    int type() const override { return TYPE; }
    const ServiceSelectionParameters& selectionParameters() const { return m_parameters; }
    AudioIF* activeAudioIF() const { return m_audio; }
    SystemTimeClockIF* activeStcIF() const { return m_clock; }
    DecoderSet decoderSet() const { return m_set; }

private:
    // A copy, so the caller's parameter object need not outlive the call that posted it.
    ServiceSelectionParameters m_parameters;
    // Borrowed, as is the clock: the message does not delete them, and the supervisor goes on
    // using them after the message is gone, until another activation or decoder change replaces
    // them. The audio interface may be null.
    AudioIF* m_audio;
    SystemTimeClockIF* m_clock;
    DecoderSet m_set;
};

class ServiceSupervisor::DeactivateMessage : public AnyMessage {
public:
    enum { TYPE = 0x801 };
    explicit DeactivateMessage(const ServiceDeselectionParameters& p) : m_parameters(p) {}
    int type() const override { return TYPE; }
    const ServiceDeselectionParameters& deselectionParameters() const { return m_parameters; }

private:
    // The caller data it refers to is deleted by handleDeactivate() once the observers have seen
    // it.
    ServiceDeselectionParameters m_parameters;
};

// Carries no data: its arrival alone tells the thread that it may now try to show the splash
// picture.
class ServiceSupervisor::DataServiceAvailableMessage : public AnyMessage {
public:
    enum { TYPE = 0x802 };
    int type() const override { return TYPE; }
};

class ServiceSupervisor::RestartCurrentMessage : public AnyMessage {
public:
    enum { TYPE = 0x803 };
    explicit RestartCurrentMessage(bool full) : m_full(full) {}
    int type() const override { return TYPE; }
    bool fullRestart() const { return m_full; }

private:
    // True stops and tunes again to the logical service; false only runs the PMTs the hub already
    // holds through the component choice once more.
    bool m_full;
};

class ServiceSupervisor::ChangeDecodersMessage : public AnyMessage {
public:
    enum { TYPE = 0x804 };
    ChangeDecodersMessage(AudioIF* audio, SystemTimeClockIF* clock, DecoderSet set, bool disableOutput)
        : m_audio(audio), m_clock(clock), m_set(set), m_disableOutput(disableOutput) {}
    int type() const override { return TYPE; }
    AudioIF* newAudioIF() const { return m_audio; }
    SystemTimeClockIF* newStcIF() const { return m_clock; }
    DecoderSet decoders() const { return m_set; }
    bool disable_output() const { return m_disableOutput; }

private:
    AudioIF* m_audio;
    SystemTimeClockIF* m_clock;
    DecoderSet m_set;
    // Handed to the runner when it stops the components on the decoders being left.
    bool m_disableOutput;
};

// Handled whether or not a service is selected, because it changes an entry of the service list
// and not the selection itself.
class ServiceSupervisor::CiPlusUpdateMessage : public AnyMessage {
public:
    enum { TYPE = 0x805 };
    CiPlusUpdateMessage(int handle, bool status) : m_handle(handle), m_status(status) {}
    int type() const override { return TYPE; }
    int serviceHandle() const { return m_handle; }
    bool ciPlusStatus() const { return m_status; }

private:
    int m_handle;
    bool m_status;
};

// The component lock for a scope. Its release carries out the subtitle requests queued under it
// when no other thread has claimed them: the claim is made before the lock is released, so the
// requests are carried out once each, in the order they were queued, by one thread at a time.
class ServiceSupervisor::ComponentLock {
public:
    // Takes a const supervisor so that const queries can use the lock as well; those queries may
    // therefore also end up carrying out subtitle requests.
    explicit ComponentLock(const ServiceSupervisor& supervisor) : m_supervisor(supervisor) { m_supervisor.m_componentLock.lock(); }
    ~ComponentLock() {
        // While another thread holds the claim, a request queued under this lock is left to that
        // thread, whose loop looks at the queue again before it gives the claim up.
        bool claimed = !m_supervisor.m_subtitleRequestsClaimed && !m_supervisor.m_subtitleRequests.empty();
        if (claimed) m_supervisor.m_subtitleRequestsClaimed = true;
        m_supervisor.m_componentLock.unlock();
        // Runs on whichever thread released the lock, which can be a caller's thread and not the
        // supervisor's. The subtitle client is thus called without the component lock held.
        if (claimed) m_supervisor.runSubtitleRequests();
    }

private:
    // A copy would unlock the same mutex a second time when it is destroyed.
    ComponentLock(const ComponentLock&) = delete;
    ComponentLock& operator=(const ComponentLock&) = delete;
    const ServiceSupervisor& m_supervisor;
};

// Only stores its arguments and start values; the queue, thread, runner and waiting selector come
// with initialise(). The MHEG client, EIT activity, RCT hub and set-top pointers may be null and
// are tested where they are used. m_stopped starts true, so a first stop() has nothing to tear
// down.
ServiceSupervisor::ServiceSupervisor(ServiceList& serviceList, ZAZ_DeviceSource tunerId, AnyTuner& tuner, AnySolvaneClient& videoClient,
                                     AnyMHEGClient* mheg, AnyPMTCache& pmtHub, AnyEITActivity* eit, AnySDTCache& sdtHub, AnyRCTHub* rct,
                                     AnyServiceSelector& selector, AnySetTop* setTop)
    : m_observers(),
      m_observerCount(0),
      m_serviceList(serviceList),
      m_tunerId(tunerId),
      m_tuner(tuner),
      m_audio(nullptr),
      m_subtitles(nullptr),
      m_mainSubtitles(nullptr),
      m_subtitleClient(nullptr),
      m_clock(nullptr),
      m_videoClient(videoClient),
      m_mheg(mheg),
      m_pmtHub(pmtHub),
      m_sdtHub(sdtHub),
      m_eit(eit),
      m_rct(rct),
      m_setTop(setTop),
      m_mhegWords(),
      m_mhegWordsGiven(false),
      m_componentsGiven(false),
      m_quietTune(false),
      m_directAddress(false),
      m_currentTransportStreamValid(false),
      m_pendingActivations(0),
      m_pmtTimer(nullptr),
      m_parkedPmtTimeout(false),
      m_country(NO_COUNTRY),
      m_supervising(false),
      m_stopped(true),
      m_active(false),
      m_mhegObserverRegistered(false),
      m_decoderSet(DECODER_SET_NONE),
      m_decodersAttached(false),
      m_attachedDecoderSet(DECODER_SET_NONE),
      m_attachedAudio(nullptr),
      m_dataServiceAvailable(false),
      m_splashShown(false),
      m_stillShown(false),
      m_replacementType(REPLACEMENT_NONE),
      m_subtitleRequestsClaimed(false),
      m_currentProgramNumber(0),
      m_runner(nullptr),
      m_waitingSelector(nullptr),
      m_caReplacementService{-1, -1, -1, -1},
      m_currentServiceHandle(0),
      m_hideVideoForDeselectedService(true),
      m_audioDecodeStatus(DECODE_NOT_REPORTED),
      m_videoDecodeStatus(DECODE_NOT_REPORTED),
      m_pmtSeen(false),
      m_sdtBeforePmt(false),
      m_sdtAfterPmt(false),
      m_pmtChecked(false),
      m_nordigCheckPending(false),
      m_nordigLevel(0),
      m_macrovision(0),
      m_cgmsa(0),
      m_selector(selector),
      m_copyProtection(&m_vbiOutput),
      m_mhegAvailabilityObserver(nullptr) {}

// Ends the thread before anything it uses is deleted: a deactivation is posted first to stop the
// current service, then the terminate message, and the members are taken apart once the thread has
// exited.
ServiceSupervisor::~ServiceSupervisor() {
    if (m_queue.isInitialised() && isRunning()) {
        deactivate(ServiceDeselectionParameters(nullptr, true, false, false));
        // The terminate message has to get in, or waitForThreadExit() would wait for ever. The
        // send does not block, so a full queue costs a pause and another try with a new message.
        for (;;) {
            TerminateMessage* message = new (quolt::neverFail) TerminateMessage();
            if (m_queue.send(message, false)) break;
            delete message;
            Solvane::sleep(TERMINATE_RETRY_MS);
        }
        waitForThreadExit();
        // Read once the thread has ended: a change of decoder set still queued sets it there.
        if (m_mhegObserverRegistered) UnregisterMHEGServiceObserver(*this);
    }
    // Also needed after a normal end: a deactivation is ignored when nothing is supervised, yet
    // the decoders can still be attached then, for example after an activation of an unknown
    // service. Both calls do nothing when there is nothing to release.
    cancelPMTTimer();
    detachDecoders();
    delete m_waitingSelector;
    delete m_runner;
}

// A failed step makes the result false but does not end the method: the runner and the waiting
// selector are created even when the queue or the thread could not be, so m_runner is not null
// afterwards whatever the result.
bool ServiceSupervisor::initialise() {
    bool ok = m_componentLock.initialise() && m_observerLock.initialise();
    m_caReplacementService = DIRU_DVBService{-1, -1, -1, -1};
    if (ok) ok = m_queue.initialise(QUEUE_SIZE);
    if (ok) {
        // Large enough for any device number: the fixed part has 17 characters and a 32-bit int at
        // most 11, which makes 29 bytes with the terminator.
        char name[32];
        std::snprintf(name, sizeof name, "ServiceSupervisor%d", static_cast<int>(m_tunerId));
        ok = run(name, THREAD_PRIORITY, STACK_SIZE);
    }
    m_runner = new (quolt::neverFail) ServiceRunner(*this, m_tunerId);
    if (!m_runner->initialise(m_videoClient)) ok = false;
    m_waitingSelector = new (quolt::neverFail) WaitingServiceComponentSelector(*this, m_pmtHub);
    if (!m_waitingSelector->initialise()) ok = false;
    return ok;
}

// Adding an observer a second time changes nothing, so it is told of each status once. An observer
// that finds the table full is not added.
void ServiceSupervisor::attach(AnyServiceStatusObserver& observer) {
    ZidadMutexLock lock(m_observerLock);
    for (unsigned i = 0; i < m_observerCount; ++i) {
        if (m_observers[i] == &observer) return;
    }
    if (m_observerCount < MAX_OBSERVERS) m_observers[m_observerCount++] = &observer;
}

// Fills the gap with the last entry, which keeps the table dense but not in order: from A, B, C
// the removal of A leaves C, B. Since sendStatusMessage() holds the same lock while it calls the
// observers, a detach from another thread returns only when no such call is under way.
void ServiceSupervisor::detach(AnyServiceStatusObserver& observer) {
    ZidadMutexLock lock(m_observerLock);
    for (unsigned i = 0; i < m_observerCount; ++i) {
        if (m_observers[i] == &observer) {
            m_observers[i] = m_observers[--m_observerCount];
            m_observers[m_observerCount] = nullptr;
            return;
        }
    }
}

void ServiceSupervisor::registerServiceInfoListener(AnyServiceInfoUpdateListener& l) { getServiceInfoUpdatePublisher().registerListener(l); }

void ServiceSupervisor::deregisterServiceInfoListener(AnyServiceInfoUpdateListener& l) {
    getServiceInfoUpdatePublisher().deregisterListener(l);
}

// The publisher belongs to the runner, so listeners can be registered only after initialise(), and
// the reference ends with the supervisor.
ServiceInfoUpdatePublisher& ServiceSupervisor::getServiceInfoUpdatePublisher() { return m_runner->getServiceInfoUpdatePublisher(); }

// Takes over the message in every case: it is queued, parked or deleted, and the caller must not
// touch it afterwards. False means that it was deleted unhandled.
bool ServiceSupervisor::post(AnyMessage* message, bool blocking) {
    // The supervisor's thread is the one that empties the queue, so waiting here for room would
    // block it for ever. Its own blocking posts are parked when the queue is full, and count as
    // accepted.
    if (blocking && std::this_thread::get_id() == m_threadId.load()) {
        if (m_queue.send(message, false)) return true;
        // Needs no lock, because only the supervisor's own thread adds to this list or takes from
        // it.
        m_parkedOwnPosts.push_back(message);
        return true;
    }
    if (m_queue.send(message, blocking)) return true;
    delete message;
    return false;
}

// The count is raised before the post, so that the supervisor's thread, taking the message at
// once, never sees it below zero; a refused post takes it back, or every later activation would
// believe a newer one waits and end without tuning.
bool ServiceSupervisor::activate(const ServiceSelectionParameters& parameters, AudioIF* audio, SystemTimeClockIF* clock,
                                 DecoderSet decoderSet) {
    m_pendingActivations.fetch_add(1);
    if (post(new (quolt::neverFail) ActivateMessage(parameters, audio, clock, decoderSet), true)) return true;
    m_pendingActivations.fetch_sub(1);
    return false;
}

bool ServiceSupervisor::deactivate(const ServiceDeselectionParameters& parameters) {
    return post(new (quolt::neverFail) DeactivateMessage(parameters), true);
}

bool ServiceSupervisor::changeDecoders(AudioIF* audio, SystemTimeClockIF* clock, DecoderSet decoderSet, bool disableOutput) {
    return post(new (quolt::neverFail) ChangeDecodersMessage(audio, clock, decoderSet, disableOutput), true);
}

// Takes effect only if a service is active when the message is handled, not when it is posted.
bool ServiceSupervisor::restartCurrent(bool fullRestart) { return post(new (quolt::neverFail) RestartCurrentMessage(fullRestart), true); }

bool ServiceSupervisor::updateServiceCiPlusProtectedFlag(int serviceHandle, bool ciPlusProtected) {
    return post(new (quolt::neverFail) CiPlusUpdateMessage(serviceHandle, ciPlusProtected), true);
}

bool ServiceSupervisor::selectComponents(const ComponentSelectionParameters& parameters) {
    return post(new (quolt::neverFail) SelectComponentsMessage(parameters), true);
}

void ServiceSupervisor::setCountry(CountryCode country) {
    // Stored apart from the runner's copy, because the country tests of this class read it without
    // the component lock. The null test below lets the country be set before initialise().
    m_country.store(country);
    ComponentLock lock(*this);
    if (m_runner != nullptr) m_runner->setCountry(country);
}

bool ServiceSupervisor::canDecryptActual() const {
    ComponentLock lock(*this);
    // Without a runner the answer is true, so nothing is reported as undecipherable before there
    // is anything to judge.
    return m_runner == nullptr || m_runner->canDecryptActual();
}

DecoderSet ServiceSupervisor::activeDecoderSet() const {
    ComponentLock lock(*this);
    return m_decoderSet;
}

bool ServiceSupervisor::hideVideoForDeselectedService() const {
    ComponentLock lock(*this);
    // True from construction and again from each start of a service; a stop on the main decoder
    // set replaces it with what that stop asked for.
    return m_hideVideoForDeselectedService;
}

bool ServiceSupervisor::getCurrentService(Service& service) const {
    // The handle is kept for the main decoder set only. On another set, or when stopped, it is 0
    // and the lookup is made with that.
    return m_serviceList.lookupService(m_currentServiceHandle.load(), service);
}

int ServiceSupervisor::activeServiceHandle() const {
    // Gives the service that was asked for, even while a replacement plays in its place, and 0
    // until the first PMT has made the selection active.
    return m_active.load() ? m_selector.logicalService(static_cast<int>(m_tunerId)).handle() : 0;
}

void ServiceSupervisor::postDecodeStatus(DecodeStatusMessage::Decoder decoder, DecodeStatus status) {
    post(new (quolt::neverFail) DecodeStatusMessage(decoder, status), true);
}

// ---------------------------------------------------------------------------------------------
// The thread.

void ServiceSupervisor::threadMain() {
    // Lets post() recognise calls made from this thread; it is cleared again when the thread ends.
    m_threadId.store(std::this_thread::get_id());
    for (;;) {
        AnyMessage* message = m_queue.receive(-1);
        // An expiry that found the queue full was kept in this flag. Reading it before the null
        // test means that it is not passed over when receive() brings no message, and the exchange
        // clears it so that it is handled once.
        if (m_parkedPmtTimeout.exchange(false)) handleTimeout(PMT_TIMER_ID);
        if (message == nullptr) continue;
        if (message->type() == TerminateMessage::MessageType) {
            m_supervising.store(false);
            m_active.store(false);
            m_callerData.clear();
            delete message;
            // Handling the kept expiry just above tells the observers, which may post from this
            // thread, so parked messages can still be here; they are deleted unhandled.
            for (AnyMessage* parked : m_parkedOwnPosts) delete parked;
            m_parkedOwnPosts.clear();
            m_threadId.store(std::thread::id());
            return;
        }
        handleMessage(message);
        delete message;
        // Parked posts go ahead of whatever waits in the queue, and the loop also takes those that
        // their own handlers park meanwhile. It ends when none is left.
        while (!m_parkedOwnPosts.empty()) {
            AnyMessage* parked = m_parkedOwnPosts.front();
            m_parkedOwnPosts.pop_front();
            handleMessage(parked);
            delete parked;
        }
        // Catches an expiry that was kept while the message was being handled, so that it does not
        // have to wait for the next message to arrive.
        if (m_parkedPmtTimeout.exchange(false)) handleTimeout(PMT_TIMER_ID);
    }
}

void ServiceSupervisor::handleMessage(AnyMessage* message) {
    // Most tables, lock events and decoder events mean something only while a selection is
    // supervised and are otherwise dropped. Restart and component selection need more, an active
    // service, while activation, data service and CI Plus messages are handled in any state.
    bool supervising = m_supervising.load();
    switch (message->type()) {
        case ActivateMessage::TYPE:
            handleActivate(*static_cast<ActivateMessage*>(message));
            break;
        case DeactivateMessage::TYPE:
            if (supervising) handleDeactivate(*static_cast<DeactivateMessage*>(message));
            break;
        case DataServiceAvailableMessage::TYPE:
            handleDataServiceAvailable();
            break;
        case RestartCurrentMessage::TYPE:
            if (m_active.load()) handleRestart(static_cast<RestartCurrentMessage*>(message)->fullRestart());
            break;
        case ChangeDecodersMessage::TYPE:
            if (supervising) handleChangeDecoders(*static_cast<ChangeDecodersMessage*>(message));
            break;
        case CiPlusUpdateMessage::TYPE: {
            CiPlusUpdateMessage* update = static_cast<CiPlusUpdateMessage*>(message);
            // The list is updated before the report goes out, so an observer that looks the
            // service up on hearing it finds the new flag.
            m_serviceList.updateServiceCiPlusStatus(update->serviceHandle(), update->ciPlusStatus());
            sendStatusMessage(Status::CI_PLUS_PROTECTION_UPDATED);
            break;
        }
        case SelectComponentsMessage::MessageType:
            if (m_active.load()) handleSelectComponents(static_cast<SelectComponentsMessage*>(message)->selectionParameters());
            break;
        case TransportStreamMessage::MessageType:
            if (supervising) {
                TransportStreamMessage* event = static_cast<TransportStreamMessage*>(message);
                handleTransportStream(event->status(), event->address());
            }
            break;
        case SDTUpdateMessage::MessageType:
            if (supervising) processSDT(static_cast<SDTUpdateMessage*>(message)->sdt());
            break;
        case PMTRemovedMessage::MessageType:
            if (supervising) handlePMTRemoved(static_cast<PMTRemovedMessage*>(message)->programRemoved());
            break;
        case PMTUpdateMessage::MessageType:
            // A repeat of the PMT already running is dropped here, which spares the playing
            // components another run and the observers another report.
            if (supervising && !isRunningPmt(static_cast<PMTUpdateMessage*>(message)->pmt())) {
                handlePMTUpdate(static_cast<PMTUpdateMessage*>(message)->pmt());
            }
            break;
        case TimeoutMessage::MessageType:
            // Not tested for supervision here, because handleTimeout() does that itself and is
            // also called straight from the thread loop.
            handleTimeout(static_cast<TimeoutMessage*>(message)->id());
            break;
        case DecodeStatusMessage::TYPE:
            if (supervising) {
                DecodeStatusMessage* decode = static_cast<DecodeStatusMessage*>(message);
                handleDecodeStatus(decode->decoder(), decode->status());
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Activation, stopping, deactivation, restart and decoder changes.

void ServiceSupervisor::handleActivate(ActivateMessage& message) {
    // Replaces the current selection: stop the old one, move the supervisor to the decoders of the
    // message, hand the runner its new interfaces, then tune. Each step relies on the one before;
    // stop(), for instance, still has to work on the old decoder set.
    const ServiceSelectionParameters& parameters = message.selectionParameters();
    // Taken over before the old selection is stopped, because the new request decides whether that
    // stop is a gentle one that keeps the application.
    m_mhegWords = parameters.mhegParameters();
    m_mhegWordsGiven = parameters.mhegParametersGiven();
    // From here on the count covers only activations still to be handled, so a value above 0 at
    // the end of this method means that a newer one is waiting.
    m_pendingActivations.fetch_sub(1);

    bool statusSent = false;
    if (m_supervising.load()) {
        // The old selection has not reached its first PMT, or has lost it. Its report has to go
        // out before stop() clears its caller data and before the selector learns of the new
        // service. It also takes the place of the new selection's start report.
        if (!m_active.load()) {
            sendStatusMessage(Status::PREVIOUS_SELECTION_ABANDONED);
            statusSent = true;
        }
        stop(m_mhegWords.tuneNonDestructively != 0, Profile_GetNumberOfPrimers() == 0);
    }

    // Every activation hears its decoders, once: a deactivation detached the supervisor, so the
    // same decoders are attached again.
    if (!m_decodersAttached || message.decoderSet() != m_attachedDecoderSet || message.activeAudioIF() != m_attachedAudio) {
        // Detaching comes first, so that the supervisor is not left registered with the old
        // decoders.
        detachDecoders();
        attachDecoders(message.decoderSet(), message.activeAudioIF());
    }
    DecoderSet previous;
    {
        ComponentLock lock(*this);
        previous = m_decoderSet;
        m_decoderSet = message.decoderSet();
    }
    // MHEG service events are followed on the main decoder set only. The registration changes when
    // the set does, outside the component lock, and the flag keeps the result so that a failed
    // registration is not undone later.
    if (previous != message.decoderSet()) {
        if (message.decoderSet() == DECODER_SET_MAIN) {
            m_mhegObserverRegistered = RegisterMHEGServiceObserver(*this);
        } else if (m_mhegObserverRegistered) {
            UnregisterMHEGServiceObserver(*this);
            m_mhegObserverRegistered = false;
        }
    }

    m_audio = message.activeAudioIF();
    // Subtitles exist on the main decoder set only; for other sets the runner gets null.
    m_subtitles = message.decoderSet() == DECODER_SET_MAIN ? m_mainSubtitles : nullptr;
    m_clock = message.activeStcIF();
    {
        ComponentLock lock(*this);
        m_runner->setComponentIFs(message.decoderSet(), m_audio, m_subtitles, nullptr, m_clock);
    }
    activateInternal(parameters, m_pendingActivations.load() > 0, statusSent);
}

// Makes the requested service the logical one and starts it as the actual one, unless a newer
// activation is already waiting. statusSent tells it that the observers have already had a report
// for this change.
void ServiceSupervisor::activateInternal(const ServiceSelectionParameters& parameters, bool newerWaiting, bool statusSent) {
    int tuner = static_cast<int>(m_tunerId);
    // Set before the first report below, so that every report of this selection can carry it until
    // it is cleared.
    m_callerData.set(parameters.callerData());
    if (!m_selector.setLogicalService(tuner, parameters.serviceHandle())) {
        // Reported before the stop, which clears the caller data that the report has to carry.
        sendStatusMessage(Status::SERVICE_UNKNOWN);
        stop(false, true);
        return;
    }
    m_componentsGiven = parameters.componentsGiven();
    m_givenComponents = parameters.components();
    // A tune without MHEG words is not quiet, whatever an earlier request left behind.
    m_quietTune.store(m_mhegWordsGiven && m_mhegWords.tuneQuietly != 0);
    m_directAddress = parameters.directAddress();
    // Left as it was otherwise; startActual() reads it only when the direct flag is set.
    if (m_directAddress) m_requestedAddress = parameters.address();
    if (!statusSent) sendStatusMessage(Status::SELECTION_STARTED);
    // Tuning would be wasted work, as the next message replaces it. The supervising flag still
    // goes up: with the active flag down, the next activation then sees an unfinished selection
    // and reports it as abandoned.
    if (newerWaiting) {
        m_supervising.store(true);
        return;
    }
    Service logical = m_selector.logicalService(tuner);
    if (logical.handle() > 0) startActual(logical);
}

// Clears one component type from all five lists, so that no choice or result of the former service
// survives for it. With withDefault the criteria get the default entry for the type back. The
// caller holds the component lock.
void ServiceSupervisor::resetType(ServiceComponent::Type type, bool withDefault) {
    ServiceComponentLists::removeType(m_criteria, type);
    ServiceComponentLists::removeType(m_requested, type);
    ServiceComponentLists::removeType(m_selected, type);
    ServiceComponentLists::removeType(m_playing, type);
    ServiceComponentLists::removeType(m_checkpoint, type);
    if (withDefault) m_criteria.push_back(ServiceComponentLists::defaultEntry(type));
}

// Starts the given service, either the logical one or a replacement, and returns once the tuner
// has been asked; the rest follows from the lock and PMT messages. It sends no status itself. An
// earlier selection should have been stopped first.
void ServiceSupervisor::startActual(const Service& service) {
    int tuner = static_cast<int>(m_tunerId);
    m_selector.setActualService(tuner, service);
    // Components chosen by the caller belong to the logical service only. If they were given for
    // handle 5 and a replacement with handle 9 is started, this is false and the replacement gets
    // default entries.
    bool taken = m_selector.logicalService(tuner).handle() == service.handle() && m_componentsGiven;
    {
        ComponentLock lock(*this);
        // A non-destructive tune leaves the video and audio entries and the current programme
        // number alone, so what is playing can go on; only subtitles and teletext start afresh.
        // Given components are taken over in the other branch only.
        if (m_mhegWords.tuneNonDestructively != 0) {
            resetType(ServiceComponent::SUBTITLE, !taken);
            resetType(ServiceComponent::TELETEXT, !taken);
        } else {
            resetType(ServiceComponent::VIDEO, !taken);
            resetType(ServiceComponent::AUDIO, !taken);
            resetType(ServiceComponent::SUBTITLE, !taken);
            resetType(ServiceComponent::TELETEXT, !taken);
            if (taken) {
                for (const ServiceComponent& c : m_givenComponents) m_requested.push_back(c);
            }
            m_currentProgramNumber = service.id();
        }
        // The default entries were made without a programme number. pmtIsRelevant() compares these
        // lists with incoming PMTs by that number, so the service's id has to be in them before
        // the first PMT arrives.
        ServiceComponentLists::fillProgramme(m_criteria, service.id());
        ServiceComponentLists::fillProgramme(m_requested, service.id());
        m_runner->clearSelectedVideoSource();
        m_hideVideoForDeselectedService = true;
    }
    if (m_audio != nullptr) m_audio->clearSelectedSource();
    m_dataServiceAvailable = false;
    m_splashShown = false;
    hideStillPicture();
    // The current service handle and the announcement of the change belong to the main decoder
    // set; a selection on another set leaves them alone.
    if (m_decoderSet == DECODER_SET_MAIN) {
        m_currentServiceHandle.store(service.handle());
        DIRU_ServiceChanging(tuner, service.handle(), m_mhegWordsGiven ? &m_mhegWords : nullptr);
    }
    TransportStreamAddress address;
    // An address given with the request is used as it stands, without asking the service list.
    // This also holds when the method is called again later for the same request.
    if (m_directAddress) {
        address = m_requestedAddress;
    } else {
        m_serviceList.lookup(service.handle(), address);
    }
    // Attached before the channel is set, so that a lock which follows at once is not missed.
    m_tuner.attach(*this);
    m_tuner.setCurrentTunerChannel(address, false);
    // Raising this after the tuning request loses nothing: the lock report comes as a message, and
    // this same thread takes it only after returning from here.
    m_supervising.store(true);
    m_stopped = false;
    m_networkTypePublisher.setNetworkType(service.networkType());
}

// Undoes startActual() and ends supervision. The teardown runs once per start, guarded by
// m_stopped, so a second call only lowers the flags. keepApplication leaves the MHEG application
// and the components running for a non-destructive tune.
void ServiceSupervisor::stop(bool keepApplication, bool hideVideo) {
    if (!m_stopped) {
        if (m_decoderSet == DECODER_SET_MAIN && !keepApplication && m_mheg != nullptr) m_mheg->disabledByServiceSupervisor();
        // The table and tuner registrations go before the components are stopped, so that no new
        // update is requested for a service being left.
        m_sdtHub.deregisterFromUpdates(*this);
        {
            // Component queries from other threads ask for the current stream; from here on they
            // are told that there is none.
            std::lock_guard<std::mutex> lock(m_streamMutex);
            m_currentTransportStreamValid = false;
        }
        m_tuner.detach(*this);
        m_pmtHub.deregisterFromPMTUpdates(*this);
        cancelPMTTimer();
        // Forgotten so that a later selection of the same service does not take its PMT for a
        // repeat.
        m_runningPmt.reset();
        if (m_decoderSet == DECODER_SET_MAIN) {
            m_currentServiceHandle.store(0);
            m_networkTypePublisher.setNetworkType(static_cast<NetworkType>(0));
            ComponentLock lock(*this);
            m_hideVideoForDeselectedService = hideVideo;
        }
        hideStillPicture();
        stopActiveService(keepApplication, hideVideo);
        m_stopped = true;
    }
    // Outside the guard on purpose: an activation that gave way to a newer one raises the
    // supervising flag and may set the quiet flag without starting anything, so m_stopped is still
    // true when the next stop comes.
    m_quietTune.store(false);
    m_supervising.store(false);
    m_active.store(false);
    m_callerData.clear();
}

// Stops what is playing but leaves the tuner and table registrations in place, so
// handlePMTRemoved() can use it and still hear of the PMT's return. The subtitle reset and the
// removal of audio streams happen even when the application is kept.
void ServiceSupervisor::stopActiveService(bool keepApplication, bool hideVideo) {
    int tuner = static_cast<int>(m_tunerId);
    if (m_decoderSet == DECODER_SET_MAIN || m_decoderSet == DECODER_SET_NONE) DIRU_SuspendFiltering(tuner);
    if (!keepApplication) {
        if (m_decoderSet == DECODER_SET_MAIN && m_mheg != nullptr) m_mheg->disabledByServiceSupervisor();
        ComponentLock lock(*this);
        m_runner->stopComponents(hideVideo);
        // The stored results belong to the stopped streams; left in place, they would count in the
        // judgement of the next service.
        m_audioDecodeStatus.store(DECODE_NOT_REPORTED);
        m_videoDecodeStatus.store(DECODE_NOT_REPORTED);
    }
    if (m_subtitles != nullptr) m_subtitles->reset();
    if (m_audio != nullptr) m_audio->removeStreams();
}

// Accepts a null audio interface and DECODER_SET_NONE by leaving out that registration. The pair
// is recorded even then, so the same pair counts as attached when it is asked for again.
void ServiceSupervisor::attachDecoders(DecoderSet decoderSet, AudioIF* audio) {
    if (audio != nullptr) audio->attach(*this);
    if (decoderSet != DECODER_SET_NONE) m_videoClient.attachVideoObserver(decoderSet, *this);
    m_attachedDecoderSet = decoderSet;
    m_attachedAudio = audio;
    m_decodersAttached = true;
}

void ServiceSupervisor::detachDecoders() {
    if (!m_decodersAttached) return;
    // Works on the recorded pair and not on m_audio and m_decoderSet, which another step may
    // already have moved on to new decoders.
    if (m_attachedAudio != nullptr) m_attachedAudio->detach(*this);
    if (m_attachedDecoderSet != DECODER_SET_NONE) m_videoClient.detachVideoObserver(m_attachedDecoderSet, *this);
    m_attachedAudio = nullptr;
    m_attachedDecoderSet = DECODER_SET_NONE;
    m_decodersAttached = false;
}

// Ends the selection at the caller's request and reports it with the deselection's own caller
// data. The decoders are detached first, so that stopping the streams brings no further decoder
// events.
void ServiceSupervisor::handleDeactivate(DeactivateMessage& message) {
    const ServiceDeselectionParameters& parameters = message.deselectionParameters();
    detachDecoders();
    m_audioDecodeStatus.store(DECODE_NOT_REPORTED);
    m_videoDecodeStatus.store(DECODE_NOT_REPORTED);
    stop(false, parameters.hideVideo());
    // The caller data is passed explicitly, since stop() has just cleared that of the activation.
    // The logical service is still set, so the report names the service that was deselected.
    sendStatusMessage(Status::DESELECTED, ArrayOfServiceComponent(), parameters.callerData());
    // Deleted as soon as the observers have returned; none of them may keep the pointer beyond its
    // update() call.
    delete parameters.callerData();
    // Last, because the report above still needed the logical handle.
    m_selector.setLogicalService(static_cast<int>(m_tunerId), -1);
}

// A full restart tunes again to the logical service, which also ends a replacement. A light one
// keeps the tuning and runs the cached PMTs through the current criteria.
void ServiceSupervisor::handleRestart(bool fullRestart) {
    if (fullRestart) {
        stop(false, Profile_GetNumberOfPrimers() == 0);
        Service logical = m_selector.logicalService(static_cast<int>(m_tunerId));
        if (logical.handle() > 0) startActual(logical);
        return;
    }
    TransportStreamAddress address;
    // Without a locked stream there are no PMTs to run again; the lock, when it comes, brings them
    // by itself.
    if (!currentTransportStream(address)) return;
    ArrayOfPMTEntry entries;
    m_pmtHub.getPMTs(address, entries);
    std::vector<CountedPointerOfPMT> pmts;
    {
        ComponentLock lock(*this);
        ArrayOfServiceComponent remaining = m_criteria;
        // Each round takes the first entry's programme and removes all entries of that programme,
        // so each PMT is collected once. Criteria for programmes 100, 100 and 200 give the PMTs of
        // 100 and 200.
        while (remaining.size() > 0) {
            unsigned programme = remaining.front().programNumber;
            ServiceComponentLists::removeProgramme(remaining, programme);
            if (const CountedPointerOfPMT* pmt = findPmt(entries, programme)) pmts.push_back(*pmt);
        }
    }
    // The pointers were collected so that the lock could be released, since handlePMTUpdate()
    // takes it itself. The direct call also bypasses the test for repeats in handleMessage(),
    // which would otherwise drop these unchanged PMTs.
    for (const CountedPointerOfPMT& pmt : pmts) handlePMTUpdate(pmt);
}

// Moves a running selection to other decoders. What belongs to the main set is given up or taken
// on first, then the components stop on the old decoders, then the runner gets the new interfaces,
// and a full restart brings the service back there.
void ServiceSupervisor::handleChangeDecoders(ChangeDecodersMessage& message) {
    int tuner = static_cast<int>(m_tunerId);
    DecoderSet newSet = message.decoders();
    if (m_decoderSet != DECODER_SET_MAIN && newSet == DECODER_SET_MAIN) {
        m_mhegObserverRegistered = RegisterMHEGServiceObserver(*this);
    } else if (m_decoderSet == DECODER_SET_MAIN && newSet != DECODER_SET_MAIN) {
        // Leaving the main set withdraws what only that set announces: the application, the
        // current service handle and the network type.
        if (m_mheg != nullptr) m_mheg->disabledByServiceSupervisor();
        m_currentServiceHandle.store(0);
        DIRU_ServiceChanging(tuner, 0, nullptr);
        if (m_mhegObserverRegistered) UnregisterMHEGServiceObserver(*this);
        m_mhegObserverRegistered = false;
        m_networkTypePublisher.setNetworkType(static_cast<NetworkType>(0));
    }
    {
        ComponentLock lock(*this);
        // Has to come before the new interfaces are set, while the runner still holds those on
        // which the components were started.
        m_runner->stopComponents(message.disable_output());
    }
    if (newSet != m_attachedDecoderSet || message.newAudioIF() != m_attachedAudio) {
        detachDecoders();
        attachDecoders(newSet, message.newAudioIF());
    }
    m_audio = message.newAudioIF();
    m_subtitles = newSet == DECODER_SET_MAIN ? m_mainSubtitles : nullptr;
    m_clock = message.newStcIF();
    {
        // The set and the runner's interfaces change under one hold of the lock, so another thread
        // that takes it does not find one changed without the other.
        ComponentLock lock(*this);
        m_decoderSet = newSet;
        m_runner->setComponentIFs(newSet, m_audio, m_subtitles, nullptr, m_clock);
    }
    handleRestart(true);
}

// ---------------------------------------------------------------------------------------------
// Status reporting.

void ServiceSupervisor::sendStatusMessage(AnyServiceStatusObserver::Status status, const ArrayOfServiceComponent& components,
                                          AnyOpaqueDeletableData* callerData) {
    // Tells all observers, on the calling thread, with the handles the selector holds at this
    // moment. Callers that want the old service named therefore report before they change the
    // selector.
    int tuner = static_cast<int>(m_tunerId);
    int logical = m_selector.logicalService(tuner).handle();
    int actual = m_selector.actualService(tuner).handle();
    // The user asked for the logical service, so an undecipherable replacement is reported as
    // nothing playable. With logical 5 and actual 9 the status changes; with both 5 it stays.
    if (status == Status::CANNOT_DESCRAMBLE && actual != logical) status = Status::NOTHING_PLAYABLE;
    // An explicit argument wins; without one the activation's caller data is sent, which is null
    // once it has been cleared.
    AnyOpaqueDeletableData* data = callerData != nullptr ? callerData : static_cast<AnyOpaqueDeletableData*>(m_callerData);
    DecoderSet decoderSet = m_decoderSet;
    // Held over the whole round, so an attach or detach from another thread waits until every
    // observer has returned.
    ZidadMutexLock lock(m_observerLock);
    for (unsigned i = 0; i < m_observerCount; ++i) m_observers[i]->update(status, logical, actual, tuner, decoderSet, components, data);
}

// The address is written in any case, but means something only when the result is true. The mutex
// keeps the address and the flag together for callers on other threads.
bool ServiceSupervisor::currentTransportStream(TransportStreamAddress& address) const {
    std::lock_guard<std::mutex> lock(m_streamMutex);
    address = m_currentTransportStream;
    return m_currentTransportStreamValid;
}

// ---------------------------------------------------------------------------------------------
// Call-backs from other threads: they only post.

void ServiceSupervisor::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    // Lock events are posted blocking: when the queue is full the tuner's thread waits, because a
    // lost lock report would leave the selection without its PMT registration.
    post(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_SUCCEEDED, address), true);
}

void ServiceSupervisor::lockFailed(const TransportStreamAddress& address, AnyTuner&) {
    post(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_FAILED, address), true);
}

void ServiceSupervisor::lostLock(const TransportStreamAddress& address, AnyTuner&) {
    post(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_LOST, address), true);
}

void ServiceSupervisor::update(const TransportStreamAddress&, const CountedPointerOfPMT& pmt, int numPmtsInPat) {
    // Keeps PMTs of other programmes off the queue. handlePMTUpdate() repeats the test, because
    // the selection can change while the message waits.
    if (pmt.isNull() || !pmtIsRelevant(pmt->programNo())) return;
    post(new (quolt::neverFail) PMTUpdateMessage(pmt, numPmtsInPat), true);
}

void ServiceSupervisor::remove(const TransportStreamAddress&, unsigned programme) {
    post(new (quolt::neverFail) PMTRemovedMessage(programme), true);
}

void ServiceSupervisor::update(const CountedPointerOfSDT& sdt, bool) {
    if (sdt.isNull()) return;
    Service logical = m_selector.logicalService(static_cast<int>(m_tunerId));
    if (static_cast<int>(sdt->transportStreamId()) != logical.tsid()) return;
    // Not blocking: with a full queue this SDT update is dropped and the hub's thread does not
    // wait.
    post(new (quolt::neverFail) SDTUpdateMessage(sdt), false);
}

// The timer thread must never wait on the supervisor, whose thread may be cancelling this very
// timer: an expiry that meets a full queue is kept in a flag the thread reads after each message.
void ServiceSupervisor::timeout(int id) {
    TimeoutMessage* message = new (quolt::neverFail) TimeoutMessage(id);
    if (m_queue.send(message, false)) return;
    delete message;
    if (id == PMT_TIMER_ID) m_parkedPmtTimeout.store(true);
}

// ---------------------------------------------------------------------------------------------
// Lock, PMT and components.

void ServiceSupervisor::handleTransportStream(int status, const TransportStreamAddress& address) {
    // A failed lock is only reported; supervision goes on, so a later lock on the stream still
    // starts the service. A lost lock is not reported but drops the PMT registration.
    switch (status) {
        case TransportStreamMessage::LOCK_FAILED:
            sendStatusMessage(Status::TUNER_NOT_LOCKED);
            break;
        case TransportStreamMessage::LOCK_LOST:
            m_pmtHub.deregisterFromPMTUpdates(*this);
            // With this cleared, the same PMT is run again after a new lock and not dropped as a
            // repeat.
            m_runningPmt.reset();
            break;
        case TransportStreamMessage::LOCK_SUCCEEDED: {
            m_runningPmt.reset();
            {
                std::lock_guard<std::mutex> lock(m_streamMutex);
                // On a first lock the address is stored but not yet valid. The waiting selector
                // learns of the stream in between, so a thread that finds the address valid can
                // rely on the selector knowing it too.
                m_currentTransportStream = address;
            }
            m_waitingSelector->setCurrentStream(address);
            {
                std::lock_guard<std::mutex> lock(m_streamMutex);
                m_currentTransportStreamValid = true;
            }
            m_sdtHub.registerForUpdates(*this);
            // Started at the lock, so the time spent tuning does not count. processPMT() cancels
            // it when the actual service's PMT comes in.
            setPMTTimer();
            m_pmtHub.registerForPMTUpdates(*this, m_selector.actualService(static_cast<int>(m_tunerId)).id(), true);
            if (m_eit != nullptr) m_eit->resumeActivity();
            break;
        }
        default:
            break;
    }
}

// A programme matters when the selector matches it to this tuner or when the criteria or requests
// name it. The second part lets in a programme that only a component selection asked for. Called
// from the hub's thread as well as from the supervisor's.
bool ServiceSupervisor::pmtIsRelevant(unsigned programme) const {
    if (m_selector.programNumberMatch(static_cast<int>(m_tunerId), programme)) return true;
    ComponentLock lock(*this);
    for (const ServiceComponent& c : m_criteria) {
        if (c.programNumber == programme) return true;
    }
    for (const ServiceComponent& c : m_requested) {
        if (c.programNumber == programme) return true;
    }
    return false;
}

// The version alone does not settle it: the sections are compared too, so changed content under
// the same version is still run. While the selection is not active nothing counts as a repeat, so
// a PMT that comes back after its removal is handled even if it is unchanged.
bool ServiceSupervisor::isRunningPmt(const CountedPointerOfPMT& pmt) const {
    return m_active.load() && !pmt.isNull() && !m_runningPmt.isNull() && m_runningPmt->programNo() == pmt->programNo() &&
           m_runningPmt->version() == pmt->version() && m_runningPmt->sameSections(*pmt);
}

void ServiceSupervisor::handlePMTUpdate(const CountedPointerOfPMT& pmt) {
    if (pmt.isNull() || !pmtIsRelevant(pmt->programNo())) return;
    int tuner = static_cast<int>(m_tunerId);
    // On the main set filtering rests while the components are being changed.
    if (m_decoderSet == DECODER_SET_MAIN) DIRU_SuspendFiltering(tuner);
    processPMT(pmt);
    if (m_decoderSet == DECODER_SET_MAIN) DIRU_ResumeFiltering(tuner);
}

// Runs the components for one PMT, then makes the reports that follow from it. The order matters
// in two places: the active flag rises only after the first report is made, and the Nordic check
// comes last.
void ServiceSupervisor::processPMT(const CountedPointerOfPMT& pmt) {
    unsigned actualId = m_selector.actualService(static_cast<int>(m_tunerId)).id();
    bool first = false;
    if (pmt->programNo() == actualId) {
        // Read before the active flag goes up below. updateServiceScrambledStatus() makes the same
        // test for itself, which is why the flag must stay down until that call has returned.
        first = !m_active.load();
        cancelPMTTimer();
        m_pmtSeen = true;
        m_runningPmt = pmt;
    }
    bool changed;
    ArrayOfServiceComponent playing;
    {
        ComponentLock lock(*this);
        // The lists before and after the run are compared, so an update that changes nothing that
        // plays causes no report.
        m_checkpoint = m_playing;
        runComponentsLocked(pmt);
        changed = ServiceComponentLists::changed(m_checkpoint, m_playing);
        playing = m_playing;
    }
    updateServiceScrambledStatus(pmt);
    updateServiceNordigContentProtectedStatus(pmt);
    updateServiceRelatedContentStatus(pmt);
    // Only the actual service's PMT makes the selection active: the PMTs of other programmes
    // the lists name (the logical service's, while a replacement is shown) run their components
    // but must not take away the replacement's first report.
    m_supervising.store(true);
    if (pmt->programNo() == actualId) m_active.store(true);
    // On the first PMT the report from updateServiceScrambledStatus() already told the observers
    // what plays, so a change report would repeat it.
    if (!first && changed) {
        sendStatusMessage(Status::COMPONENTS_CHANGED, playing);
        // Caller data goes out with the result of the request; later changes, which nobody asked
        // for, are reported without it.
        m_callerData.clear();
    }
    if (first && m_decoderSet == DECODER_SET_MAIN) {
        showSplashIFrame();
        showRadioBackground();
    }
    if (m_mheg != nullptr) m_mheg->enabledByServiceSupervisor();
    // Last, because it can start a replacement, which stops this selection and tunes away.
    nordigPmtCheck();
}

// Works out and starts the components of one programme; the caller holds the component lock.
// Requests are worked into the criteria, components outside the criteria are stopped, and the
// remaining choice is run. chosen is what was picked and started is what really runs, and the two
// can differ.
void ServiceSupervisor::runComponentsLocked(const CountedPointerOfPMT& pmt) {
    int tuner = static_cast<int>(m_tunerId);
    unsigned programme = pmt->programNo();
    m_runner->updateComponents(pmt, m_requested, m_criteria);
    // Removed once applied, so that the next PMT of this programme does not apply the same request
    // again. Requests for other programmes stay until their PMT comes.
    ServiceComponentLists::removeProgramme(m_requested, programme);
    m_runner->stopUnspecifiedComponents(m_criteria, true);
    ArrayOfServiceComponent chosen, started;
    m_runner->runComponents(m_selector.actualServiceType(tuner), pmt, m_currentProgramNumber, m_criteria, chosen, started,
                            m_selector.logicalService(tuner).handle(), m_selector.actualService(tuner).handle());
    // Only this programme's entries are exchanged. If audio comes from programme 200, a PMT of
    // programme 100 leaves that entry in both lists.
    ServiceComponentLists::removeProgramme(m_selected, programme);
    m_runner->updateComponents(pmt, chosen, m_selected);
    ServiceComponentLists::removeProgramme(m_playing, programme);
    m_runner->updateComponents(pmt, started, m_playing);
    if (m_decoderSet == DECODER_SET_MAIN) DIRU_ResumeFiltering(tuner);
}

// Changes one component type and leaves the others running, which is why entries are removed by
// type here and not by programme, and nothing else is stopped. The criteria take the new choice
// too, so later PMTs keep it. The caller holds the component lock.
void ServiceSupervisor::runComponentLocked(const ServiceComponent& component, const CountedPointerOfPMT& pmt) {
    int tuner = static_cast<int>(m_tunerId);
    ArrayOfServiceComponent single;
    single.push_back(component);
    ServiceComponentLists::removeType(m_criteria, component.type);
    m_runner->updateComponents(pmt, single, m_criteria);
    ServiceComponentLists::removeType(m_requested, component.type);
    ArrayOfServiceComponent chosen, started;
    m_runner->runComponents(m_selector.actualServiceType(tuner), pmt, m_currentProgramNumber, single, chosen, started,
                            m_selector.logicalService(tuner).handle(), m_selector.actualService(tuner).handle());
    ServiceComponentLists::removeType(m_selected, component.type);
    m_runner->updateComponents(pmt, chosen, m_selected);
    ServiceComponentLists::removeType(m_playing, component.type);
    m_runner->updateComponents(pmt, started, m_playing);
}

// Decides whether the service can be shown and reports it when this is the selection's first PMT
// or when the answer has changed. A null PMT, such as the hub may return for a programme it does
// not hold, is ignored.
void ServiceSupervisor::updateServiceScrambledStatus(const CountedPointerOfPMT& pmt) {
    if (pmt.isNull()) return;
    int tuner = static_cast<int>(m_tunerId);
    bool due = false;
    AnyServiceStatusObserver::Status report = Status::RUNNING;
    ArrayOfServiceComponent playing;
    {
        ComponentLock lock(*this);
        bool first = pmt->programNo() == m_selector.actualService(tuner).id() && !m_active.load();
        // Read before the update below, which can change the runner's answer; the two are compared
        // to see whether a report is due.
        bool couldDecrypt = m_runner->canDecryptActual();
        bool cannot;
        // For a programme that has been replaced the question goes to cannotDescramble() and the
        // answer stays local. Otherwise the runner's own state is updated and read back.
        if (m_selector.replacedService(tuner, pmt->programNo())) {
            CAStackType stack = CA_STACK_NONE;
            cannot = m_runner->cannotDescramble(pmt, true, m_replacementType, m_videoDecodeStatus.load(), m_audioDecodeStatus.load(), stack);
        } else {
            m_runner->updateScrambledStatus(pmt, false, m_replacementType, m_videoDecodeStatus.load(), m_audioDecodeStatus.load());
            cannot = !m_runner->canDecryptActual();
        }
        // A change either way is due. If it could decrypt and now cannot, true is compared with
        // false and a report follows; if it still can, both sides are false and nothing is sent.
        due = first || cannot != !couldDecrypt;
        if (cannot) {
            // The reasons are tried in order of weight. Nothing playable means that components
            // were chosen but none started; when none was even chosen the service counts as
            // running, with an empty list.
            report = Status::CANNOT_DESCRAMBLE;
        } else if (m_playing.size() == 0 && m_selected.size() != 0) {
            report = Status::NOTHING_PLAYABLE;
        } else {
            report = Status::RUNNING;
            playing = m_playing;
        }
    }
    if (!due) return;
    sendStatusMessage(report, playing);
    m_callerData.clear();
}

// Notes the level the PMT gives and reports it each time a descriptor is present, even if the
// level is the same as before.
void ServiceSupervisor::updateServiceNordigContentProtectedStatus(const CountedPointerOfPMT& pmt) {
    if (pmt.isNull()) return;
    bool found = false;
    ArrayOfServiceComponent playing;
    {
        ComponentLock lock(*this);
        // 255 marks a PMT without the descriptor, so a level from an earlier PMT does not live on.
        m_nordigLevel.store(255);
        Descriptor d = pmt->nordigContentProtectionDescriptor();
        if (!d.isNull()) {
            m_nordigLevel.store(static_cast<int>(NordigContentProtectionDescriptor(d).contentProtectionLevel()));
            found = true;
            playing = m_playing;
        }
    }
    if (found) sendStatusMessage(Status::CONTENT_PROTECTION_LEVEL_KNOWN, playing);
}

// Looks for the first stream of type 5 that carries a related content descriptor. The RCT hub, if
// there is one, gets the programme first and then the PID; the report goes out with or without a
// hub.
void ServiceSupervisor::updateServiceRelatedContentStatus(const CountedPointerOfPMT& pmt) {
    if (pmt.isNull()) return;
    bool found = false;
    ArrayOfServiceComponent playing;
    {
        ComponentLock lock(*this);
        for (PMTSubtableConstIterator it = pmt->begin(); it != pmt->end(); ++it) {
            if (it.streamType() != 5 || it.relatedContentDescriptor().isNull()) continue;
            if (m_rct != nullptr) {
                m_rct->serviceIdUpdated(pmt->programNo());
                m_rct->pidUpdated(it.pid(), freesat::LINKAGE_TYPE_NONE);
            }
            found = true;
            playing = m_playing;
            // One such stream is enough; further ones would only repeat the report.
            break;
        }
    }
    if (found) sendStatusMessage(Status::RELATED_CONTENT_AVAILABLE, playing);
}

void ServiceSupervisor::handleDecodeStatus(DecodeStatusMessage::Decoder decoder, DecodeStatus status) {
    // The result is stored even when no evaluation follows, because the first PMT reads both
    // values.
    if (decoder == DecodeStatusMessage::AUDIO) {
        m_audioDecodeStatus.store(status);
    } else {
        m_videoDecodeStatus.store(status);
    }
    // Before the selection's first PMT has been run (a late event of the previous selection, or
    // the hub already holding the PMT on a re-tune) an evaluation would report the service
    // running with no components; the first PMT evaluates with the status stored here.
    if (m_active.load()) updateServiceScrambledStatus(m_pmtHub.getPMT(m_selector.actualService(static_cast<int>(m_tunerId)).id()));
}

// Only the actual service's PMT counts. Supervision and the registrations go on, so when the PMT
// returns it is treated as a first one and the service is reported anew.
void ServiceSupervisor::handlePMTRemoved(unsigned programme) {
    if (programme != m_selector.actualService(static_cast<int>(m_tunerId)).id()) return;
    stopActiveService(false, true);
    sendStatusMessage(Status::PMT_MISSING);
    m_active.store(false);
}

void ServiceSupervisor::handleTimeout(int id) {
    // An expiry may already be queued when its timer is cancelled; the null timer pointer shows
    // that it is out of date.
    if (id != PMT_TIMER_ID || !m_supervising.load() || m_pmtTimer == nullptr) return;
    cancelPMTTimer();
    sendStatusMessage(Status::PMT_MISSING);
    // Supervision continues, so a PMT that arrives after the time-out still starts the service.
    m_active.store(false);
}

void ServiceSupervisor::setPMTTimer() {
    // Keeps at most one timer alive, for instance when a second lock comes before the PMT.
    cancelPMTTimer();
    m_pmtTimer = Solvane::setTimer(*this, PMT_TIMEOUT_MS, PMT_TIMER_ID, false);
}

void ServiceSupervisor::cancelPMTTimer() {
    if (m_pmtTimer == nullptr) return;
    Solvane::cancelTimer(m_pmtTimer);
    // Cleared so that a second cancel does nothing and handleTimeout() can tell that no timer is
    // running.
    m_pmtTimer = nullptr;
}

// ---------------------------------------------------------------------------------------------
// SDT supervision and replacement.

bool ServiceSupervisor::isServiceRunning(unsigned runningStatus) const {
    // Statuses 4 and 0 count as running in every country and 2 in all but two; others, such as 1
    // and 3, do not. Status 2 is thus running in Norway but not in the Netherlands, where it leads
    // to a search for a replacement.
    if (runningStatus == 4 || runningStatus == 0) return true;
    CountryCode country = m_country.load();
    return runningStatus == 2 && country != NETHERLANDS && country != UNITED_KINGDOM;
}

bool ServiceSupervisor::isNordigCountry() const {
    CountryCode c = m_country.load();
    // Ireland is in this group and in the one that shows the splash picture, so both behaviours
    // apply there.
    return c == DENMARK || c == FINLAND || c == NORWAY || c == SWEDEN || c == IRELAND;
}

// Without an SDT, or without an entry for the service in it, the service is taken to be running:
// missing information is not treated as a stop.
bool ServiceSupervisor::isLogicalServiceStatusRunning() const {
    Service logical = m_selector.logicalService(static_cast<int>(m_tunerId));
    CountedPointerOfSDT sdt = m_sdtHub.getSDT(static_cast<unsigned>(logical.tsid()), static_cast<unsigned>(logical.onid()));
    if (sdt.isNull()) return true;
    SDTSubtableConstIterator entry = sdt->find(logical.id());
    if (entry == sdt->end()) return true;
    return isServiceRunning(entry.runningStatus());
}

// Compares what the SDT says of the logical service with what is on air, and from that keeps the
// service, looks for a replacement or goes back. The logical and actual services are copied at the
// start, so the decisions below do not shift while calls change the selector.
void ServiceSupervisor::processSDT(const CountedPointerOfSDT& sdt) {
    int tuner = static_cast<int>(m_tunerId);
    Service logical = m_selector.logicalService(tuner);
    Service actual = m_selector.actualService(tuner);
    m_sdtBeforePmt = m_sdtAfterPmt = m_nordigCheckPending = false;
    // update() made the same test, but the logical service may have changed while the message
    // waited.
    if (sdt.isNull() || static_cast<int>(sdt->transportStreamId()) != logical.tsid()) return;
    SDTSubtableConstIterator entry = sdt->find(logical.id());
    if (entry == sdt->end()) return;

    bool running = isServiceRunning(entry.runningStatus());
    // Before the selection's first PMT has been run nothing plays yet: an evaluation now would
    // report the service running with no components; the first PMT makes that report.
    if (m_active.load()) updateServiceScrambledStatus(m_pmtHub.getPMT(actual.id()));
    updateServiceContentProtectionStatus(entry);
    bool isLogical = actual.handle() == logical.handle();
    bool scrambled = entry.hasScrambledComponents() != 0;
    bool canDecrypt = canDecryptActual();

    if (running && isLogical) {
        if (scrambled && !canDecrypt) {
            processCAServiceReplacement(entry);
        } else if (scrambled && isNordigCountry()) {
            // In these countries the scrambled flag alone is enough to try the CA linkage, even
            // when decryption seems possible. Whether the SDT or the PMT came first is noted as
            // well, because nordigPmtCheck() treats the two orders differently.
            processCAServiceReplacement(entry);
            if (!m_pmtSeen) {
                m_sdtBeforePmt = true;
            } else if (!m_pmtChecked) {
                m_sdtAfterPmt = true;
            }
            m_rememberedSdtEntry = entry;
            m_nordigCheckPending = true;
        }
    } else if (running) {
        // The logical service runs again while a replacement is on air. A replacement for a
        // stopped service ends at once; one made for CA reasons ends only when the logical service
        // is no longer scrambled.
        if (m_replacementType == REPLACEMENT_SERVICE || (m_replacementType == REPLACEMENT_CA && !scrambled)) returnToLogicalService(logical);
    } else if (isLogical) {
        processServiceReplacement(entry);
    } else if (m_replacementType == REPLACEMENT_CA && !scrambled) {
        returnToLogicalService(logical);
    }
    // Makes both flags count from this SDT on. A PMT followed by an SDT is noted as SDT after PMT;
    // a second SDT with no PMT in between is noted as SDT before PMT.
    if (isNordigCountry()) m_pmtSeen = m_pmtChecked = false;
}

// The logical service was never changed in the selector, so starting it is enough. No start report
// is sent; observers hear of it with the first PMT.
void ServiceSupervisor::returnToLogicalService(const Service& logical) {
    stop(false, true);
    startActual(logical);
}

// Tries the type 5 linkages in the order the SDT lists them until one can be started. With types
// 3, 5 and 5, where the first type 5 is not in the service list, the third is the one that starts.
// False means that none did and the current service stays.
bool ServiceSupervisor::processServiceReplacement(const SDTSubtableConstIterator& entry) {
    DescriptorList descriptors = entry.descriptors();
    for (unsigned n = 0;; ++n) {
        Descriptor d = descriptors.descriptor(LinkageDescriptor::TAG, n);
        if (d.isNull() || d.length() == 0) return false;
        LinkageDescriptor linkage(d);
        if (linkage.type() != 5) continue;
        // The handle is -1 because the linkage names the service only by its three ids;
        // attemptServiceReplacement() finds the handle.
        DIRU_DVBService service{-1, static_cast<int>(linkage.originalNetworkId()), static_cast<int>(linkage.transportStreamId()),
                                static_cast<int>(linkage.serviceId())};
        m_replacementType = REPLACEMENT_SERVICE;
        if (attemptServiceReplacement(service)) return true;
    }
}

// Uses the first type 3 linkage only, unlike processServiceReplacement(), which goes on to the
// next when one fails. Without such a linkage nothing changes.
void ServiceSupervisor::processCAServiceReplacement(const SDTSubtableConstIterator& entry) {
    DescriptorList descriptors = entry.descriptors();
    for (unsigned n = 0;; ++n) {
        Descriptor d = descriptors.descriptor(LinkageDescriptor::TAG, n);
        if (d.isNull() || d.length() == 0) return;
        LinkageDescriptor linkage(d);
        if (linkage.type() != 3) continue;
        m_caReplacementService = DIRU_DVBService{-1, static_cast<int>(linkage.originalNetworkId()),
                                                 static_cast<int>(linkage.transportStreamId()), static_cast<int>(linkage.serviceId())};
        break;
    }
    if (m_caReplacementService.transportStreamId == -1) return;
    m_replacementType = REPLACEMENT_CA;
    attemptServiceReplacement(m_caReplacementService);
}

// Only the actual service changes; the logical one stays what the user asked for, which is how the
// supervisor can go back to it later.
bool ServiceSupervisor::attemptServiceReplacement(const DIRU_DVBService& service) {
    int handle = -1;
    Service found;
    // Both lookups have to succeed before anything is stopped, so a replacement that is not in the
    // list leaves the present service playing.
    if (!m_serviceList.lookup(m_tuner, service, handle, true, true) || !m_serviceList.lookupService(handle, found)) return false;
    stop(false, true);
    startActual(found);
    return true;
}

// Looks at the CA linkage again once a PMT has run, using the SDT entry that processSDT() kept.
// The pending flag stays up until the next SDT, so later PMTs are checked as well.
void ServiceSupervisor::nordigPmtCheck() {
    if (!isNordigCountry() || !m_nordigCheckPending) return;
    bool canDecrypt = canDecryptActual();
    DecoderSet current = m_decoderSet.load();
    // With no decoder set assigned, the question whether video is shown is put to the main set.
    DecoderSet set = current == DECODER_SET_NONE ? DECODER_SET_MAIN : current;
    // If the SDT came first and decryption fails, the service is replaced at once. If decryption
    // should work, in either order, a replacement is tried only when no video is showing, so a
    // picture that has appeared is not taken away.
    if (m_sdtBeforePmt && !canDecrypt) {
        processCAServiceReplacement(m_rememberedSdtEntry);
    } else if (m_sdtAfterPmt && canDecrypt) {
        m_pmtChecked = true;
        if (!m_videoClient.isVideoShown(set)) processCAServiceReplacement(m_rememberedSdtEntry);
    } else if (m_sdtBeforePmt && canDecrypt && !m_videoClient.isVideoShown(set)) {
        processCAServiceReplacement(m_rememberedSdtEntry);
    }
}

void ServiceSupervisor::updateServiceContentProtectionStatus(const SDTSubtableConstIterator& entry) {
    Descriptor d = entry.descriptors().descriptor(0xB9);
    if (!d.isNull()) {
        ContentProtectionDescriptor protection(d);
        m_macrovision.store(protection.macrovisionFlag() ? 1 : 0);
        unsigned bits = protection.cgmsaBits();
        // The output is touched only when the bits differ from those last applied. Without a
        // descriptor it is set to 0 each time.
        if (bits != m_cgmsa.load()) {
            m_copyProtection->applyCgmsa(bits);
            m_cgmsa.store(bits);
        }
    } else {
        m_macrovision.store(0);
        m_copyProtection->applyCgmsa(0);
        m_cgmsa.store(0);
    }
}

// ---------------------------------------------------------------------------------------------
// Component selection, MHEG interplay and queries.

void ServiceSupervisor::handleSelectComponents(const ComponentSelectionParameters& parameters) {
    OpaqueData callerData(parameters.callerData());
    TransportStreamAddress address;
    ArrayOfPMTEntry entries;
    // The PMTs are fetched before the component lock is taken, so the hub is not called under it.
    // Without a valid stream the array stays empty.
    if (currentTransportStream(address)) m_pmtHub.getPMTs(address, entries);
    AnyServiceStatusObserver::Status status;
    ArrayOfServiceComponent components;
    {
        ComponentLock lock(*this);
        for (const ServiceComponent& drop : parameters.componentsToDrop()) {
            if (drop.type == ServiceComponent::NO_TYPE) continue;
            ServiceComponentLists::removeType(m_criteria, drop.type);
            ServiceComponentLists::removeType(m_selected, drop.type);
            ServiceComponentLists::removeType(m_playing, drop.type);
        }
        // A new request replaces any earlier one that is still waiting for its PMT.
        m_requested.clear();
        if (parameters.componentsToSelect().size() > 0) {
            Service service;
            if (!m_serviceList.lookupService(parameters.serviceHandle(), service)) {
                status = Status::SERVICE_UNKNOWN;
            } else {
                m_currentProgramNumber = service.id();
                m_requested = parameters.componentsToSelect();
                ServiceComponentLists::fillProgramme(m_requested, service.id());
                if (const CountedPointerOfPMT* pmt = findPmt(entries, service.id())) {
                    runComponentsLocked(*pmt);
                    status = Status::COMPONENTS_CHANGED;
                    components = m_playing;
                } else {
                    // The request is kept in m_requested. When the PMT of that programme comes in,
                    // pmtIsRelevant() lets it through and the components are run then.
                    status = Status::NOTHING_PLAYABLE;
                }
            }
        } else {
            // A request that only drops types: their criteria are gone by now, so the runner stops
            // what they no longer cover.
            m_runner->stopUnspecifiedComponents(m_criteria, true);
            status = Status::COMPONENTS_CHANGED;
            components = m_playing;
        }
    }
    int tuner = static_cast<int>(m_tunerId);
    int logical = m_selector.logicalService(tuner).handle();
    int actual = m_selector.actualService(tuner).handle();
    ZidadMutexLock lock(m_observerLock);
    // Told directly and not through sendStatusMessage(), which would put the activation's caller
    // data in place of a request that has none.
    for (unsigned i = 0; i < m_observerCount; ++i) m_observers[i]->update(status, logical, actual, tuner, m_decoderSet, components, callerData);
}

bool ServiceSupervisor::selectVideoComponent(unsigned programNumber, int componentTag) {
    // Names the component by programme and tag alone; the PID is left open, because only the PMT
    // can supply it.
    return selectComponent(ServiceComponent(programNumber, ServiceComponent::VIDEO, static_cast<unsigned>(componentTag), NO_PID, 0, LanguageCode("")));
}

bool ServiceSupervisor::selectAudioComponent(unsigned programNumber, int componentTag) {
    return selectComponent(ServiceComponent(programNumber, ServiceComponent::AUDIO, static_cast<unsigned>(componentTag), NO_PID, 0, LanguageCode("")));
}

bool ServiceSupervisor::selectSubtitleComponent(unsigned programNumber) {
    return selectComponent(
        ServiceComponent(programNumber, ServiceComponent::SUBTITLE, ServiceComponent::UNTAGGED, NO_PID, 0, LanguageCode("")));
}

// Works on the calling thread and not through the queue, so it can return whether the component is
// playing afterwards. True also covers one that was playing already; without a PMT for the
// programme the result is false.
bool ServiceSupervisor::selectComponent(const ServiceComponent& component) {
    if (component.type == ServiceComponent::NO_TYPE) return false;
    CountedPointerOfPMT pmt;
    TransportStreamAddress address;
    if (currentTransportStream(address)) {
        PMTEntry entry;
        m_pmtHub.getPMT(address, component.programNumber, entry);
        pmt = entry.pmt;
    }
    bool result = false, changed = false;
    ArrayOfServiceComponent playing;
    {
        ComponentLock lock(*this);
        // Set even when no PMT is at hand, so that later component runs use this programme.
        m_currentProgramNumber = component.programNumber;
        if (!pmt.isNull()) {
            m_checkpoint = m_playing;
            runComponentLocked(component, pmt);
            changed = ServiceComponentLists::changed(m_checkpoint, m_playing);
            result = ServiceComponentLists::contains(m_playing, component);
            playing = m_playing;
        }
    }
    // Both calls take locks of their own and reach the observers, so they come after the component
    // lock is released. The second one checks whether the new mix of components can still be
    // decrypted.
    if (changed) {
        sendStatusMessage(Status::COMPONENTS_CHANGED, playing);
        updateServiceScrambledStatus(pmt);
    }
    if (component.type == ServiceComponent::VIDEO) {
        // Off by default: the line that tells an MHEG video start has reached the decoders.
        trace_output(&s_tracer, 4, 1, 0,
                     trace_string("programme %u: video component tag %u %s\n", component.programNumber, component.componentTag,
                                  result ? (changed ? "started" : "already playing") : "not started"));
    }
    return result;
}

void ServiceSupervisor::enableComponent(ServiceComponent::Type type) {
    // Called from other threads too; the lock keeps the runner from being changed in the middle of
    // a PMT run.
    ComponentLock lock(*this);
    m_runner->enableComponent(type);
}

void ServiceSupervisor::disableComponent(ServiceComponent::Type type) {
    ComponentLock lock(*this);
    m_runner->disableComponent(type);
}

void ServiceSupervisor::enableStc() {
    ComponentLock lock(*this);
    m_runner->enableStc();
}

void ServiceSupervisor::disableStc() {
    ComponentLock lock(*this);
    m_runner->disableStc();
}

// Answers which PIDs the default choice would use for a service, without starting anything. It
// works only for a service whose PMT is on the current stream. When the result is false the output
// arguments have not been touched.
bool ServiceSupervisor::queryServicePids(int serviceHandle, unsigned& videoPid, unsigned& videoStreamType, unsigned& pcrPid,
                                         MultiLanguageComponent& audio, MultiLanguageComponent& subtitles,
                                         MultiLanguageComponent& teletext) const {
    Service service;
    if (!m_serviceList.lookupService(serviceHandle, service)) return false;
    // A list of its own, so the supervisor's criteria and requests stay as they are.
    ArrayOfServiceComponent criteria;
    criteria.push_back(ServiceComponentLists::defaultEntry(ServiceComponent::VIDEO, service.id()));
    criteria.push_back(ServiceComponentLists::defaultEntry(ServiceComponent::AUDIO, service.id()));
    criteria.push_back(ServiceComponentLists::defaultEntry(ServiceComponent::SUBTITLE, service.id()));
    criteria.push_back(ServiceComponentLists::defaultEntry(ServiceComponent::TELETEXT, service.id()));
    TransportStreamAddress address;
    ArrayOfPMTEntry entries;
    if (currentTransportStream(address)) m_pmtHub.getPMTs(address, entries);
    const CountedPointerOfPMT* pmt = findPmt(entries, service.id());
    if (pmt == nullptr) return false;
    ArrayOfServiceComponent chosen;
    {
        ComponentLock lock(*this);
        m_runner->queryComponents(service.type(), *pmt, service.id(), criteria, chosen);
    }
    // Stays like this for a service without video; videoStreamType is then not written at all.
    videoPid = NO_PID;
    pcrPid = (*pmt)->pcrPid();
    for (const ServiceComponent& c : chosen) {
        MultiLanguageComponent* list = nullptr;
        switch (c.type) {
            case ServiceComponent::VIDEO:
                videoPid = c.pid;
                videoStreamType = c.streamType;
                break;
            case ServiceComponent::AUDIO:
                list = &audio;
                break;
            case ServiceComponent::SUBTITLE:
                list = &subtitles;
                break;
            case ServiceComponent::TELETEXT:
                list = &teletext;
                break;
            default:
                break;
        }
        // An entry is left out when its list can provide no room for it; the call still succeeds.
        if (list != nullptr && list->allocateComponentData(1)) list->addComponentEntry(c.pid, c.language, c.streamType, true, ISO639_AUDIO_UNDEFINED);
    }
    return true;
}

bool ServiceSupervisor::isPidInUse(int pid) const {
    // NO_PID is also what components without a PID carry, so it must not match one of those.
    if (pid < 0 || static_cast<unsigned>(pid) == NO_PID) return false;
    ArrayOfServiceComponent playing;
    {
        ComponentLock lock(*this);
        playing = m_playing;
    }
    for (const ServiceComponent& c : playing) {
        if (c.pid == static_cast<unsigned>(pid)) return true;
    }
    SystemTimeClockIF* clock = m_setTop != nullptr ? m_setTop->stc(DECODER_SET_MAIN) : nullptr;
    // The clock reference can travel on a PID that no component uses, so the main set's clock is
    // asked as well. It counts only while something plays.
    return playing.size() > 0 && clock != nullptr && clock->getPcrPid() == static_cast<unsigned>(pid);
}

// Under the component lock (the runner's call): queued for the lock's release.
void ServiceSupervisor::requestSubtitleStart() const {
    if (m_subtitleClient != nullptr && m_decoderSet.load() == DECODER_SET_MAIN) m_subtitleRequests.push_back(SubtitleRequest::START);
}

void ServiceSupervisor::requestSubtitleStop() const {
    // A stop does not cancel a start queued before it under the same lock; both are carried out,
    // the start first.
    if (m_subtitleClient != nullptr && m_decoderSet.load() == DECODER_SET_MAIN) m_subtitleRequests.push_back(SubtitleRequest::STOP);
}

// Carries out queued requests until none is left, on the thread that made the claim. The lock is
// held only while one request is taken out, not during the call to the subtitle client.
void ServiceSupervisor::runSubtitleRequests() const {
    for (;;) {
        SubtitleRequest request;
        {
            ZidadMutexLock lock(m_componentLock);
            if (m_subtitleRequests.empty()) {
                // The claim is given up under the same lock as the test for an empty queue. A
                // request added just afterwards finds no claim, and its own thread takes over, so
                // none is left behind.
                m_subtitleRequestsClaimed = false;
                return;
            }
            request = m_subtitleRequests.front();
            m_subtitleRequests.pop_front();
        }
        if (request == SubtitleRequest::START) {
            m_subtitleClient->enable(true, nullptr);
        } else {
            m_subtitleClient->disable();
        }
    }
}

void ServiceSupervisor::selectSubtitleDeviceSource(ZAZ_DeviceSource source) {
    ComponentLock lock(*this);
    m_runner->selectSubtitleDeviceSource(source);
}

void ServiceSupervisor::selectVideoSource(const VideoSource& source) {
    ComponentLock lock(*this);
    m_runner->selectVideoSource(source);
}

void ServiceSupervisor::getAvailableVideoSources(VectorOfVideoSource& sources) const {
    ComponentLock lock(*this);
    m_runner->getAvailableVideoSources(sources);
}

CAStackType ServiceSupervisor::getCaStackType() const {
    ComponentLock lock(*this);
    return m_runner->getCaStackType();
}

// Runs on the caller's thread: resources are requested or released at once, and only the news of
// availability goes to the queue. Loss of the data service posts nothing, so
// m_dataServiceAvailable stays set until the next service is started.
void ServiceSupervisor::mhegAvailable(bool available) {
    if (m_mheg != nullptr) {
        if (available) {
            m_mheg->requestResources();
        } else {
            m_mheg->releaseResources();
        }
    }
    // Does not wait; with a full queue the message is dropped.
    if (available) post(new (quolt::neverFail) DataServiceAvailableMessage(), false);
    if (m_mhegAvailabilityObserver != nullptr) m_mhegAvailabilityObserver->mhegAvailable(static_cast<int>(m_tunerId), available);
}

void ServiceSupervisor::handleDataServiceAvailable() {
    // Remembered when no service is active yet, so that the first PMT can show the picture. The
    // data service and the PMT may come in either order.
    m_dataServiceAvailable = true;
    if (m_active.load()) showSplashIFrame();
}

// Shows the splash picture at most once for each service started, when both the PMT and the data
// service are there. Quiet and non-destructive tunes are left out, because they must not disturb
// what is on the screen.
void ServiceSupervisor::showSplashIFrame() {
    CountryCode country = m_country.load();
    if (m_splashShown || m_mheg == nullptr || !m_mheg->isMhegEnabled() || m_decoderSet == DECODER_SET_NONE || !m_dataServiceAvailable) {
        return;
    }
    if (country != UNITED_KINGDOM && country != IRELAND && country != NEW_ZEALAND) return;
    if (m_quietTune.load() || m_mhegWords.tuneNonDestructively != 0) return;
    ComponentLock lock(*this);
    // Set before the test for video, so a service with a picture of its own is settled too and
    // later data service messages do not ask again.
    m_splashShown = true;
    const ServiceComponent* video = ServiceRunner::findComponent(m_selected, ServiceComponent::VIDEO);
    if (video != nullptr && MPEG::isValidPid(video->pid)) return;
    showStillPictureLocked();
}

// A radio service has no picture of its own: the built-in still picture stands behind the OSD
// while it plays, as behind a data service, rather than a black screen.
void ServiceSupervisor::showRadioBackground() {
    if (m_decoderSet != DECODER_SET_MAIN || m_quietTune.load() || m_mhegWords.tuneNonDestructively != 0) return;
    ComponentLock lock(*this);
    // The splash picture uses the same still, so when it is already up there is nothing to load.
    if (m_stillShown.load()) return;
    const ServiceComponent* video = ServiceRunner::findComponent(m_selected, ServiceComponent::VIDEO);
    if (video != nullptr && MPEG::isValidPid(video->pid)) return;
    // Digital radio and advanced-codec digital radio.
    const ServiceType type = m_selector.actualServiceType(static_cast<int>(m_tunerId));
    if (type != 2 && type != 10) return;
    showStillPictureLocked();
}

// Called with the component lock held. When there is no picture or it cannot be loaded,
// m_stillShown stays false and hideStillPicture() later has nothing to do.
void ServiceSupervisor::showStillPictureLocked() {
    const unsigned char* data = nullptr;
    uint32_t size = 0;
    int kind = 0;
    if (!ZAZ_GetDataServiceSplashIframe(&data, &size, &kind)) return;
    if (!m_videoClient.loadIframe(m_decoderSet, data, size, kind)) return;
    m_stillShown.store(true);
    m_videoClient.showIframe(m_decoderSet);
    trace_output(&s_tracer, 3, 1, 0, trace_string("the still picture shows behind service 0x%x\n", m_currentServiceHandle.load()));
}

// A shown still picture would keep the next service's video from starting.
void ServiceSupervisor::hideStillPicture() {
    // The exchange clears the flag and tests it in one step, so the decoder is told to hide a
    // picture only if one was shown, and only once.
    if (m_stillShown.exchange(false)) m_videoClient.hideIframe(m_decoderSet);
}
