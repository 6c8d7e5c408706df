/*
 * Turns calls and reports from several threads into commands for the message processor's command
 * thread. initialise() obtains the processor and queues init() on the core's own thread; until the
 * processor is initialised, most operations are refused. Channel changes, connection states, AIT
 * reports and DSM-CC file news come in through callbacks and take the same path. AIT reports that
 * arrive before the browser has started are kept under m_aitMutex and released by init().
 * finalise() stops the engine and the command threads, while the destructor withdraws the
 * callbacks before the processor goes.
 */
#include "daved/DavedBrowserCore.h"
#include "daved/PluginExports.h"
#include "daved/DeviceControlExports.h"

#include "daved/AnyWebBrowserLanguageProvider.h"
#include "daved/AnyWebBrowserUserAgentProvider.h"
#include "daved/BrowserCommand.h"
#include "daved/DavedSecurity.h"
#include "daved/DavedVozedObjectFactory.h"
#include "ooif/DavedCapabilities.h"
#include "ooif/OoifNatives.h"
#include "daved/DavedMessageProcessor.h"
#include "hbb_src/HbbDvb.h"
#include "porting/system/zaz_download.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {

QuoltTracer s_tracer("daved/operabrowsercore", false);

// Carries the arguments of initialise() to the core's thread. They are held by reference, so the
// three objects must still exist when the command runs, which can be after initialise() has
// returned.
class DavedInitialiseCommand : public AnyCommand {
public:
    DavedInitialiseCommand(DavedBrowserCore& core, AnyWebBrowserProgressIndicator& indicator,
                           AnyWebBrowserLanguageProvider& language, AnyWebBrowserInternetStatusProvider& internetStatus)
        : m_core(core), m_indicator(indicator), m_language(language), m_internetStatus(internetStatus) {}
    // The result goes no further than this; a failed step can be read from failedStep().
    void execute() override { m_core.init(m_indicator, m_language, m_internetStatus); }

private:
    DavedBrowserCore& m_core;
    AnyWebBrowserProgressIndicator& m_indicator;
    AnyWebBrowserLanguageProvider& m_language;
    AnyWebBrowserInternetStatusProvider& m_internetStatus;
};

}  // namespace

AnyHbbBrowserCore* createHbbBrowserCore() { return new DavedBrowserCore; }

// The HBB_DVB layer's channel-change report (the broadcast client's reporting thread), with the
// core as user data.
void DavedBrowserCore::channelChangeCallback(int channelId, int tunerIndex, HBB_DVB_ChannelChangeStatus status,
                                             void* core) {
    if (core == nullptr) return;
    static_cast<DavedBrowserCore*>(core)->serviceSelected(channelId, tunerIndex, int(status));
}

void hbb::internetStatusCallback(void* browserCore, bool connected) {
    if (browserCore == nullptr) return;
    ConnectionStatus status;
    status.state = connected ? 0 : 1;
    // The pointer was registered as AnyHbbBrowserCore and must be turned back into that same type:
    // the core has two base classes, so a cast from void to another of its types could give a
    // wrong address.
    static_cast<AnyHbbBrowserCore*>(browserCore)->connectionStatusChanged(status);
}

// The version -1 means that none has been handed on; it equals no real AIT version, so the first
// AIT is not mistaken for a repeat.
DavedBrowserCore::DavedBrowserCore()
    : m_processor(nullptr), m_lastChannelId(0), m_sameChannel(false), m_lastAitVersion(-1), m_digitalIbMode(false),
      m_userAgentProvider(nullptr), m_failedStep(nullptr) {}

// The order matters: the init thread ends first, so that init() registers nothing more, then the
// callbacks are withdrawn, then the processor goes, and last come the objects the engine was
// using, such as the user-agent provider.
DavedBrowserCore::~DavedBrowserCore() {
    m_initThread.terminateAndWaitForExit();
    // The broadcast client calls back under its own mutex: once withdrawn, no call is under way.
    if (m_channelChangeRegistered) HBB_DVB_DeregisterFromChannelChangeStatus(&DavedBrowserCore::channelChangeCallback, this);
    if (m_internetStatusRegistered) HBB_DVB_DeregisterInternetStatus();
    // The hooks must lose the handler here, because the member itself is destroyed only after this
    // body has ended.
    if (m_dsmccHandler) InitialiseDavedDsmccHandler(nullptr);
    // Cleared before the instance is destroyed, so that calls loading the pointer from now on find
    // null and refuse.
    m_processor.store(nullptr);
    DavedMessageProcessor::destroyInstance();
    if (m_capabilities) InitialiseDavedCapabilitiesHandler(nullptr);
    // The engine is gone with the processor: no plug-in reads the provider any more.
    if (const AnyWebBrowserInternetStatusProvider* provider = m_pluginInternetStatus.load())
        DavedBrowserMaxdomePluginInterface_WithdrawInternetStatusProvider(*provider);
    delete m_userAgentProvider;
}

bool DavedBrowserCore::initialised() const {
    DavedMessageProcessor* processor = m_processor.load();
    return processor && processor->isInitialized();
}

// Takes over the command: it is either given to sendCommand(), whose answer is returned, or
// deleted, and then the caller gets whenSkipped. needsInitialised is false for settings that may
// be queued before the engine is up. A null command is what callers pass when they found no
// processor, and deleting it does nothing.
bool DavedBrowserCore::post(AnyCommand* command, bool needsInitialised, bool whenSkipped) {
    DavedMessageProcessor* processor = m_processor.load();
    if (!processor || (needsInitialised && !processor->isInitialized())) {
        delete command;
        return whenSkipped;
    }
    return processor->sendCommand(command);
}

// Returns as soon as the work is queued, so true does not mean that the browser has started.
// m_processor is stored before the queueing because init() fails without it.
bool DavedBrowserCore::initialise(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language,
                                  AnyWebBrowserInternetStatusProvider& internetStatus) {
    DavedMessageProcessor* processor = DavedMessageProcessor::getInstance();
    if (!processor) return false;
    m_processor.store(processor);
    // Created once and kept for repeated calls; the core owns it until its destructor.
    if (!m_userAgentProvider) m_userAgentProvider = createUserAgentProvider();
    // The thread is started by the first call only; a repeated one queues its command on the
    // running thread.
    if (!m_initThread.isStarted() && !m_initThread.initialise("DavedBrowserCore", 3, 0x10000, 512)) return false;
    return m_initThread.enqueueCommand(new DavedInitialiseCommand(*this, indicator, language, internetStatus));
}

// Keeps the pointer and not a copy, so the text must stay valid for as long as failedStep() may be
// read, as a string literal does. The constant false lets init() report and leave in one
// statement.
bool DavedBrowserCore::failInit(const char* step) {
    m_failedStep.store(step);
    trace_output(&s_tracer, 1, 1, 0, trace_string("browser initialisation failed: %s\n", step));
    return false;
}

// The steps build on each other: the processor comes up first, then the DSM-CC handler and the
// callbacks that send commands to it, then the start of the browser, and last the kept AIT. A
// failing step ends the sequence, and what earlier steps registered stays until the destructor
// withdraws it.
bool DavedBrowserCore::init(AnyWebBrowserProgressIndicator& indicator, AnyWebBrowserLanguageProvider& language,
                            AnyWebBrowserInternetStatusProvider& internetStatus) {
    // The native modules and the object factory stay linked into the program: the engine finds
    // them by name.
    native_VoDInit4();
    native_VoDInit1();
    native_VoDInit5();
    native_VoDInit7();
    native_VoDInit8();
    native_VoDInit10();
    native_VoDInit11();
    native_VoDInit12();
    native_VoDInit13();
    native_VoDInit14();
    native_VoDInit15();
    native_VoDInit16();
    native_VoDInit17();
    native_VoDInit18();
    native_VoDInit19();
    native_VoDInit21();
    native_VoDInit24();
    native_VoDInit25();
    init_daved_vozed_factory();
    davedSecurityAnchor();
    // The plug-ins' families stay linked into the program (and so exported to the plug-ins).
    init_hack_daved_internet_browser_interface();
    md5PluginHack();
    macIDPluginHack();
    profileStatusPluginHack();
    init_hack();
    init_hack_input_api();
    deviceControlPluginHack();
    ZAZ_DownloadLimit(0x6400000);
    DavedBrowserMaxdomePluginInterface_InitInternetStatusProvider(internetStatus);
    m_pluginInternetStatus.store(&internetStatus);
    if (!m_userAgentProvider) return failInit("no user-agent provider");
    DavedMessageProcessor* processor = m_processor.load();
    if (!processor) return failInit("no message processor");
    if (!processor->initialise(&indicator, m_userAgentProvider, &internetStatus)) {
        const char* step = processor->failedStep();
        // With the pointer cleared, later calls refuse until initialise() or a listener
        // registration stores it again.
        m_processor.store(nullptr);
        return failInit(step ? step : "message processor");
    }
    // A handler from an earlier run is kept. A new one becomes the member only after its own
    // initialise() succeeded; otherwise the unique_ptr frees it and the hooks do not get to see
    // it.
    if (!m_dsmccHandler) {
        std::unique_ptr<DavedDsmccHandler> handler(new DavedDsmccHandler);
        if (!handler->initialise()) return failInit("DSM-CC handler");
        m_dsmccHandler = std::move(handler);
        m_dsmccHandler->registerDSMCCFileStatusListener(this);
        // Installed after the listener is registered, so that news of a file requested at once
        // through the hooks already finds the core listening.
        InitialiseDavedDsmccHandler(m_dsmccHandler.get());
    }
    // The broadcast client tells the core of each channel change (event 1 for the manager). The
    // service that runs now was selected before the core listened: the core hears of it as of a
    // change that has just ended, before any AIT of it is handed on.
    m_channelChangeRegistered = HBB_DVB_RegisterToChannelChangeStatus(&DavedBrowserCore::channelChangeCallback, this);
    // Asked after the registration, so that a change in between is reported by the callback and
    // not missed. Without the registration current is -1, and both the report below and the
    // channel check of the kept AIT are left out.
    const int current = m_channelChangeRegistered ? HBB_DVB_GetCurrentChannel() : -1;
    if (current != -1) serviceSelected(current, 0, HBB_DVB_CHANNEL_RUNNING);
    // The broadband checker tells the core the connection state from now on (the last known at once).
    m_internetStatusRegistered = HBB_DVB_RegisterInternetStatus(&hbb::internetStatusCallback, static_cast<AnyHbbBrowserCore*>(this));
    if (!m_capabilities) m_capabilities.reset(new DavedCapabilities);
    InitialiseDavedCapabilitiesHandler(m_capabilities.get());
    // Only the refusal of this command fails the initialisation; the answers to the later ones are
    // not looked at, apart from a trace for AIT sections.
    if (!processor->sendCommand(new StartBrowserCommand(*processor))) return failInit("first slice refused");
    quolt::String lang = language.getSystemLanguage();
    processor->sendCommand(new UpdateHTTPAcceptLanguageCommand(*processor, lang));
    {
        // Every report from now on is handed on as it comes; the AIT kept until now goes first,
        // ahead of the report that the browser is up (whoever hears of it finds the AIT queued).
        std::lock_guard<std::mutex> lock(m_aitMutex);
        // The flag and the kept AIT change under one lock: a concurrent report has either been
        // kept already and is taken here, or it waits for the lock and then goes out itself, after
        // the kept one.
        m_browserStarted = true;
        CountedPointerOfAitSubtable held = m_heldAit;
        m_heldAit = CountedPointerOfAitSubtable();
        // An AIT kept with tidxt 12, for example, is dropped when current is 15. With current at
        // -1 there is nothing to compare, and it is handed on.
        if (!held.isNull() && current != -1 && int(held->address().tidxt) != current) {
            // The viewer left that service before the browser was up: the hub tells of the new one.
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("the AIT heard before the start is channel %u's, not the current %d's: dropped\n",
                                      held->address().tidxt, current));
            held = CountedPointerOfAitSubtable();
        }
        if (!held.isNull()) {
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("the AIT version %u heard before the start handed on\n", held->version()));
            passAitOn(*processor, held, true);
        }
    }
    processor->sendCommand(new NotifyBrowserInitDoneCommand(*processor));
    trace_output(&s_tracer, 3, 1, 0, trace_string("browser started\n"));
    return true;
}

bool DavedBrowserCore::fileStatusChangedEvent(int event, void* data) {
    DavedMessageProcessor* processor = m_processor.load();
    // A command can only be built with a processor to refer to. Without one, post() gets null and
    // answers with its last argument; the other operations that use post() follow the same
    // pattern.
    return post(processor ? new FileStatusChangedCommand(*processor, event, data) : nullptr, true, false);
}

// Queues the stop and the finalisation, waits for the result of the second and then ends the
// command threads. The wait is limited and its result is not used, so true means that the sequence
// was carried out, not that the engine confirmed it.
bool DavedBrowserCore::finalise() {
    DavedMessageProcessor* processor = m_processor.load();
    if (!processor || !processor->isInitialized()) return false;
    {
        // From here on reports are no longer sent to the browser that is stopping, and an AIT kept
        // earlier is dropped.
        std::lock_guard<std::mutex> lock(m_aitMutex);
        m_browserStarted = false;
        m_heldAit = CountedPointerOfAitSubtable();
    }
    processor->sendCommand(new StopBrowserCommand(*processor));
    // Once queued, the lock belongs to the command side, which deletes it after getResult() has
    // passed; it must not be touched here after that. If the command is refused, this side deletes
    // it.
    CommandResultLock* lock = new CommandResultLock;
    bool queued = processor->sendCommand(new FinaliseCommand(*processor, lock));
    lock->getResult();
    if (!queued) delete lock;  // never reached the command thread
    // Comes after the wait, so that the finalisation has had its time on the command thread.
    processor->terminateCommandThreads();
    return true;
}

// Blocks the caller until the command thread has answered, for at most 1500 ms. A key with no
// answer by then counts as handled, because getResult() gives true. Before the engine is
// initialised the answer is false at once.
bool DavedBrowserCore::handleKeyPress(hbb::KeyCode code) {
    DavedMessageProcessor* processor = m_processor.load();
    if (!processor || !processor->isInitialized()) return false;
    CommandResultLock* lock = new CommandResultLock;
    bool queued = processor->sendCommand(new KeyPressedCommand(*processor, code, lock));
    bool result = lock->getResult();
    if (!queued) delete lock;
    return result;
}

bool DavedBrowserCore::createApp(const quolt::String& url) {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new CreateApplicationCommand(*processor, url) : nullptr, true, false);
}

// Refused commands are reported as such (the facade must not mark an application that never
// opened).
bool DavedBrowserCore::setUrl(const quolt::String& url) { return createApp(url); }

bool DavedBrowserCore::setUserAgent(const quolt::String& ua) {
    DavedMessageProcessor* processor = m_processor.load();
    // Needs a processor but not an initialised one, so the user agent can be queued before the
    // engine is up. setHbbSystemEnabled() and setPortalMode() do the same.
    return post(processor ? new SetUserAgentCommand(*processor, ua) : nullptr, false, false);
}

bool DavedBrowserCore::terminateCurrentApp() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new TerminateCurrentApplicationCommand(*processor) : nullptr, true, false);
}

// Asks the processor on the caller's thread, without a command. The broadcast type is also the
// answer when there is no processor, so it does not show that an application is running.
WebBrowserAppType DavedBrowserCore::getCurrentAppType() {
    DavedMessageProcessor* processor = m_processor.load();
    return processor ? processor->getCurrentAppType() : WEB_BROWSER_APP_BROADCAST;
}

bool DavedBrowserCore::isAnyHbbAppRunning() {
    DavedMessageProcessor* processor = m_processor.load();
    return processor && processor->getRunningAppCount() > 0;
}

bool DavedBrowserCore::isTeletextAvailable() {
    DavedMessageProcessor* processor = m_processor.load();
    return processor && processor->isTeletextAvailable();
}

bool DavedBrowserCore::suspendHbbSystem() {
    DavedMessageProcessor* processor = m_processor.load();
    if (!processor || !processor->isInitialized()) return false;
    // Forgets the version so that the AIT goes out again on the same channel even if it has not
    // changed: with 5 still stored, passAitOn() would skip the next report of version 5.
    m_lastAitVersion = -1;
    return processor->sendCommand(new SuspendHbbTvCommand(*processor));
}

bool DavedBrowserCore::resumeHbbSystem() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new ResumeHbbTvCommand(*processor) : nullptr, true, false);
}

bool DavedBrowserCore::setHbbSystemEnabled(bool on) {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new SetHbbTvEnabledCommand(*processor, on) : nullptr, false, false);
}

bool DavedBrowserCore::setPortalMode(bool on) {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new SetPortalModeCommand(*processor, on) : nullptr, false, false);
}

bool DavedBrowserCore::getCookieList() {
    DavedMessageProcessor* processor = m_processor.load();
    // Unlike the other operations, this one answers true when the command is skipped, so a browser
    // that is not up does not count as a failure.
    return post(processor ? new GetCookieListCommand(*processor) : nullptr, true, true);
}

bool DavedBrowserCore::createInternetBrowser() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new CreateInternetBrowserCommand(*processor) : nullptr, true, false);
}

bool DavedBrowserCore::destroyInternetBrowser() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new DestroyInternetBrowserCommand(*processor) : nullptr, true, false);
}

bool DavedBrowserCore::isInternetBrowserRunning() {
    DavedMessageProcessor* processor = m_processor.load();
    return processor && processor->isInitialized() && processor->hasInternetBrowser();
}

bool DavedBrowserCore::historyBack(int) {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new HistoryBackCommand(*processor) : nullptr, true, false);
}

bool DavedBrowserCore::startTeletext() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new StartTeletextCommand(*processor) : nullptr, true, false);
}

bool DavedBrowserCore::stopTeletext() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new StopTeletextCommand(*processor) : nullptr, true, false);
}

bool DavedBrowserCore::clearPrivateData() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new ClearPrivateDataCommand(*processor) : nullptr, true, false);
}

bool DavedBrowserCore::executeCustomScript(const char* script) {
    DavedMessageProcessor* processor = m_processor.load();
    if (!script) return false;
    return post(processor ? new executeCustomScriptCommand(*processor, script) : nullptr, true, false);
}

bool DavedBrowserCore::hideCurrentApp() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new DisplayWindowCommand(*processor, false) : nullptr, true, false);
}

bool DavedBrowserCore::showCurrentApp() {
    DavedMessageProcessor* processor = m_processor.load();
    return post(processor ? new DisplayWindowCommand(*processor, true) : nullptr, true, false);
}

// Compares the whole string, including case: "text/html" is supported, while "Text/HTML" and
// "text/html; charset=utf-8" are not.
bool DavedBrowserCore::isMimeTypeSupported(const char* type) const {
    if (!type) return false;
    static const char* const kTypes[] = {"text/html", "text/css", "application/vnd.ctv.xhtml+xml",
                                         "application/vnd.hbbtv.xhtml+xml"};
    for (const char* known : kTypes)
        if (std::strcmp(type, known) == 0) return true;
    return false;
}

// Takes the processor from getInstance() and not from the stored pointer, so listeners can be
// registered before initialise(). Storing it also opens the operations that need only a processor.
bool DavedBrowserCore::registerListener(AnyWebBrowserEventListener* listener) {
    DavedMessageProcessor* processor = DavedMessageProcessor::getInstance();
    m_processor.store(processor);
    return processor && processor->registerListener(listener);
}

bool DavedBrowserCore::deregisterListener(AnyWebBrowserEventListener* listener) {
    DavedMessageProcessor* processor = DavedMessageProcessor::getInstance();
    m_processor.store(processor);
    return processor && processor->deregisterListener(listener);
}

bool DavedBrowserCore::connectionStatusChanged(ConnectionStatus& status) {
    DavedMessageProcessor* processor = m_processor.load();
    if (!processor || !processor->isInitialized()) return false;
    trace_output(&s_tracer, 3, 1, 0, trace_string("connection status %d\n", status.state));
    // State 0 alone counts as connected; any other value is sent as not connected.
    return processor->sendCommand(new NotifyBroadbandStatusCommand(*processor, status.state == 0));
}

// Reports are ignored in digital IB mode. Otherwise the decision is made under m_aitMutex, so it
// cannot interleave with init() releasing the kept AIT. Before the start each complete report
// replaces the one before: version 3 and then version 4 leave 4 kept, and a report of no AIT after
// that leaves nothing.
void DavedBrowserCore::aitUpdated(const CountedPointerOfAitSubtable& subtable, bool complete) {
    if (m_digitalIbMode.load()) return;
    std::lock_guard<std::mutex> lock(m_aitMutex);
    if (!complete && !m_aitHandedOn) {
        // Nothing of the broadcast runs yet: the report ends nothing, and drops what was kept.
        m_heldAit = CountedPointerOfAitSubtable();
        return;
    }
    DavedMessageProcessor* processor = m_processor.load();
    if (!m_browserStarted || !processor || !processor->isInitialized()) {
        m_heldAit = complete ? subtable : CountedPointerOfAitSubtable();
        return;
    }
    passAitOn(*processor, subtable, complete);
}

// Turns one report into commands: a report of no AIT becomes a single command with an empty
// section, a complete AIT one command per section in index order. On a re-selected channel,
// reports that would end its application or repeat the version last handed on are left out.
void DavedBrowserCore::passAitOn(DavedMessageProcessor& processor, const CountedPointerOfAitSubtable& subtable,
                                 bool complete) {
    if (!complete) {
        // Re-selecting the same channel keeps its application running.
        if (m_sameChannel.load()) return;
        processor.sendCommand(new AitUpdateCommand(processor, subtable, CountedPointerOfAitSection(), false));
        // The application has been told that its AIT is gone, so the next complete AIT must go out
        // even with the version it had before.
        m_lastAitVersion.store(-1);
        return;
    }
    if (subtable.isNull()) return;
    int version = int(subtable->version());
    // Both conditions are needed, since versions are counted per service: after a change from
    // channel 7 to channel 9, version 4 goes out although channel 7 had version 4 as well.
    if (m_sameChannel.load() && version == m_lastAitVersion.load()) return;
    if (subtable->isComplete()) {
        CountedPointerOfAitSection last = subtable->findLastValidSection();
        // Leaves before the version is stored, so the same version is tried again with the next
        // report.
        if (last.isNull()) return;
        // Ends after the last valid section or at the first null one, whichever comes first. If
        // section 2 is the last valid one, sections 0, 1 and 2 give three commands. A refused
        // section is traced and the following ones are still sent.
        for (unsigned int index = 0;; ++index) {
            CountedPointerOfAitSection section = subtable->getSection(index);
            if (section.isNull()) break;
            if (!processor.sendCommand(new AitUpdateCommand(processor, subtable, section, true)))
                trace_output(&s_tracer, 2, 1, 0, trace_string("AIT section %u not queued\n", index));
            if (section == last) break;
        }
        m_aitHandedOn = true;
    }
    m_lastAitVersion.store(version);
}

// Passes each status on, but only a completed change (255) updates the channel memory that
// passAitOn() relies on. Changes reported before the processor is initialised are refused and not
// remembered.
bool DavedBrowserCore::serviceSelected(int channelId, int tunerIndex, int status) {
    DavedMessageProcessor* processor = m_processor.load();
    if (!processor || !processor->isInitialized()) return false;
    if (status == 255) {
        // Compared before the stored id is overwritten. Completed changes to 5, 5 and 8 on a new
        // core give false, true and false, as the stored id starts at 0.
        m_sameChannel = channelId == m_lastChannelId;
        m_lastChannelId = channelId;
    }
    return processor->sendCommand(new ServiceSelectedCommand(*processor, channelId, tunerIndex, status));
}
