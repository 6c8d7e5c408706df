/*
 * Turns requests into messages that the monitor's thread works off one at a time. Forced checks
 * and log posts go through post, which allocates a message; threadMain then owns it, acts on it
 * and deletes it. updateStatus copies its inputs out under m_stateLock, does the slow network work
 * without that lock, then stores the outcome and tells the observers. Until initialise has made
 * the queue, posting does nothing.
 */
#include "network/InternetMonitor.h"

#include "porting/system/zaz_download.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/os/zidad_os.h"

#include <cstring>
#include <new>

namespace {

QuoltTracer s_tracer("network/internetmonitor", false);

// Carries no data: whether a speed test is wanted stands in m_speedTestRequested, which the check
// reads when it runs.
class UpdateConnectionStatusMessage : public AnyMessage {
public:
    static constexpr int MessageType = 2048;
    int type() const override { return MessageType; }
};

// The four log posts (2049 to 2052), each with its text.
class PostLogMessage : public AnyMessage {
public:
    // The values must stay consecutive, as threadMain recognises a log post by the range from the
    // first to the last and then casts to this class.
    enum : int { CONNECTIVITY = 2049, CHANNEL_INFO = 2050, PORTAL_URL = 2051, EXTENDED_TV = 2052 };
    PostLogMessage(int type, const UString& text) : m_type(type), m_text(text) {}
    int type() const override { return m_type; }
    const UString& text() const { return m_text; }

private:
    int m_type;
    UString m_text;
};

// Ends the periodic wait early, for tests on a held clock.
class PeriodicWaitExpiredMessage : public AnyMessage {
public:
    static constexpr int MessageType = 2053;
    int type() const override { return MessageType; }
};

// The interface text is compared over its whole buffer, so bytes behind a terminator count as a
// difference too.
bool sameSettings(const IPParams& a, const IPParams& b) {
    return a.device == b.device && a.status == b.status && a.configuration == b.configuration &&
           a.dynamicParametersMode == b.dynamicParametersMode &&
           memcmp(a.interfaceText, b.interfaceText, sizeof a.interfaceText) == 0 && a.ipAddress == b.ipAddress &&
           a.subnetMask == b.subnetMask && a.defaultGateway == b.defaultGateway &&
           a.broadcastAddress == b.broadcastAddress && a.dnsServer1 == b.dnsServer1 && a.dnsServer2 == b.dnsServer2;
}

bool sameFlags(const InternetParams& a, const InternetParams& b) { return memcmp(a.flags, b.flags, sizeof a.flags) == 0; }

}  // namespace

const char* const InternetMonitor::kDefaultUserAgent = "HbbTV/1.1.1 (; Pradik; KT41; 1.0; 1.0) NetFront/4.1";

InternetMonitor::InternetMonitor(AnyInternetIF& internet, AnyIPInfoIF& ipInfo)
    : m_internet(internet),
      m_ipInfo(ipInfo),
      m_publisher(nullptr),
      m_defaultUserAgent(kDefaultUserAgent),
      m_speedTestRequested(false),
      m_activeDevice(0),
      m_checksDone(0) {
    // sameSettings compares the device number as well, so each slot starts with its own index. The
    // first report for device 0 or 1 then counts as a change when some other field differs from
    // the default.
    for (uint32_t i = 0; i < 3; ++i) m_lastSettings[i].device = i;
    std::string portal = zaz_internet_portal();
    m_defaultSpeedTestUrl = (portal + "/allow/speedtest.ashx").c_str();
    m_defaultConnectionTestUrl = (portal + "/assets/2kb.txt").c_str();
}

InternetMonitor::~InternetMonitor() {
    // Deregistering comes first, so that no new settings arrive while the thread is being stopped.
    // m_publisher is set only after a successful registration.
    if (m_publisher != nullptr) m_publisher->deregisterListener(this);
    if (isRunning()) {
        // The stop message must get through or waitForThreadExit would wait for a thread that
        // never ends. With one place in the queue a send can fail while another message is
        // waiting, so it is tried again every 100 ms, with a new message each time.
        for (;;) {
            TerminateMessage* stop = new (std::nothrow) TerminateMessage;
            if (stop != nullptr && m_queue.send(stop, false)) break;
            delete stop;
            ZIDAD_Sleep(100);
        }
        waitForThreadExit();
    }
    std::lock_guard<std::mutex> hold(m_stateLock);
    m_speedTestUrl.clear();
    m_testUserAgent.clear();
}

// The order matters: a publisher that already knows settings calls ipSettingsUpdated during
// registration, and the forced check that follows needs the queue to exist. Each step runs only
// when the one before it succeeded.
bool InternetMonitor::initialise(AnyIPSettingsPublisher& publisher) {
    bool ok = m_queue.initialise(QUEUE_LENGTH) && m_mutex.initialise() && publisher.registerListener(this);
    // Set before the thread is started, so that the destructor deregisters even when run fails.
    if (ok) m_publisher = &publisher;
    ok = ok && run("Internet Connection Monitor", THREAD_PRIORITY, THREAD_STACK);
    setSpeedTestParams(m_defaultSpeedTestUrl, m_defaultUserAgent);
    setInternetConnectionTestParams(m_defaultConnectionTestUrl, m_defaultUserAgent);
    return ok;
}

// For a log post the text must not be null, otherwise nothing is sent. The two check messages
// ignore it.
void InternetMonitor::post(int type, const UString* text) {
    if (!m_queue.isInitialised()) return;
    AnyMessage* message = nullptr;
    if (type == UpdateConnectionStatusMessage::MessageType) {
        message = new (std::nothrow) UpdateConnectionStatusMessage;
    } else if (type == PeriodicWaitExpiredMessage::MessageType) {
        message = new (std::nothrow) PeriodicWaitExpiredMessage;
    } else if (text != nullptr) {
        message = new (std::nothrow) PostLogMessage(type, *text);
    }
    if (message != nullptr && !m_queue.send(message, false)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("message %d dropped: the monitor is busy\n", type));
        // A message that was not accepted still belongs to this method; an accepted one is deleted
        // by threadMain.
        delete message;
    }
}

void InternetMonitor::forceUpdate(bool speedTest) {
    {
        // The lock ends with this block, before the message is queued, so the thread can read the
        // flag as soon as it wakes.
        std::lock_guard<std::mutex> hold(m_stateLock);
        m_speedTestRequested = speedTest;
    }
    post(UpdateConnectionStatusMessage::MessageType, nullptr);
}

// Sends by itself instead of through post because the caller has to learn whether the message was
// accepted.
bool InternetMonitor::expirePeriodicWait() {
    if (!m_queue.isInitialised()) return false;
    PeriodicWaitExpiredMessage* message = new (std::nothrow) PeriodicWaitExpiredMessage;
    if (message != nullptr && m_queue.send(message, false)) return true;
    delete message;
    return false;
}

unsigned InternetMonitor::checksDone() const {
    std::lock_guard<std::mutex> hold(m_stateLock);
    return m_checksDone;
}

void InternetMonitor::getCurrentStatus(InternetParams& out) const {
    std::lock_guard<std::mutex> hold(m_stateLock);
    out = m_status;
}

// Takes effect from the next check, since a running one works on its own copies. The user agent is
// shared with setInternetConnectionTestParams: the later of the two calls decides it for both
// tests.
bool InternetMonitor::setSpeedTestParams(const quolt::String& url, const quolt::String& userAgent) {
    std::lock_guard<std::mutex> hold(m_stateLock);
    m_speedTestUrl = url;
    m_testUserAgent = userAgent;
    return true;
}

bool InternetMonitor::setInternetConnectionTestParams(const quolt::String& url, const quolt::String& userAgent) {
    std::lock_guard<std::mutex> hold(m_stateLock);
    m_connectionTestUrl = url;
    m_testUserAgent = userAgent;
    return true;
}

void InternetMonitor::postConnectivityLog(UString& text) { post(PostLogMessage::CONNECTIVITY, &text); }
void InternetMonitor::postChannelInfoLog(UString& text) { post(PostLogMessage::CHANNEL_INFO, &text); }
void InternetMonitor::postPortalUrlLog(UString& text) { post(PostLogMessage::PORTAL_URL, &text); }
void InternetMonitor::postExtendedTvLog(UString& text) { post(PostLogMessage::EXTENDED_TV, &text); }

// Waits for m_mutex, which a running check holds through its network tests, so the call can block
// for many seconds. It fails before initialise has made the mutex.
bool InternetMonitor::attach(AnyInternetMonitorEventsObserver& observer) {
    if (!m_mutex.isInitialised()) return false;
    ZidadMutexLock hold(m_mutex);
    return m_observers.attach(observer);
}

// Once this returns, no notification to the observer is still in progress, because updateStatus
// notifies under the same mutex.
bool InternetMonitor::detach(AnyInternetMonitorEventsObserver& observer) {
    if (!m_mutex.isInitialised()) return false;
    ZidadMutexLock hold(m_mutex);
    return m_observers.detach(observer);
}

void InternetMonitor::ipSettingsUpdated(const IPParams& settings) {
    uint32_t device = settings.device;
    // Device numbers index m_lastSettings, which has the slots 0 to 2.
    if (device > 2) return;
    {
        std::lock_guard<std::mutex> hold(m_stateLock);
        IPParams& stored = m_lastSettings[device];
        // For device 2 a new IP address alone counts as a change; for 0 and 1 any differing field
        // does. A repeated report of the same settings ends here and causes no check.
        bool changed = device == 2 ? stored.ipAddress != settings.ipAddress : !sameSettings(stored, settings);
        if (!changed) return;
        stored = settings;
        m_activeDevice = device;
    }
    // Called after the block above has released m_stateLock: forceUpdate takes that lock again,
    // and a std::mutex locked twice by one thread would deadlock.
    forceUpdate(false);
}

void InternetMonitor::threadMain() {
    for (;;) {
        // A null message is taken as the end of the 15-minute wait (900000 ms). Each message
        // received starts the wait anew, so a log post also puts off the next periodic check.
        AnyMessage* message = m_queue.receive(PERIOD_MS);
        if (message == nullptr) {
            updateStatus(false);
            continue;
        }
        int type = message->type();
        if (type == TerminateMessage::MessageType) {
            delete message;
            return;
        }
        if (type == UpdateConnectionStatusMessage::MessageType) {
            updateStatus(true);
        } else if (type == PeriodicWaitExpiredMessage::MessageType) {
            updateStatus(false);
        } else if (type >= PostLogMessage::CONNECTIVITY && type <= PostLogMessage::EXTENDED_TV) {
            // The text is a reference into the message, which is why the message is deleted only
            // after the post has been made.
            const UString& text = static_cast<PostLogMessage*>(message)->text();
            quolt::String bytes(reinterpret_cast<const char*>(text.byteArray()), text.byteLength());
            switch (type) {
            case PostLogMessage::CONNECTIVITY: m_internet.postConnectivityLog(bytes); break;
            case PostLogMessage::CHANNEL_INFO: m_internet.postChannelInfoLog(bytes); break;
            case PostLogMessage::PORTAL_URL: m_internet.postPortalUrlLog(bytes); break;
            default: m_internet.postExtendedTvLog(bytes); break;
            }
        }
        delete message;
    }
}

// Runs on the monitor's thread. With forceNotify the observers are told even when nothing changed;
// without it, only a change of one of the four flags is told.
void InternetMonitor::updateStatus(bool forceNotify) {
    ZidadMutexLock hold(m_mutex);
    quolt::String connectionUrl;
    quolt::String speedUrl;
    quolt::String agent;
    bool speedTest;
    uint32_t activeDevice;
    {
        // Everything the check needs is copied at once, so the setters are not held up by the
        // tests below and cannot change a check halfway.
        std::lock_guard<std::mutex> state(m_stateLock);
        connectionUrl = m_connectionTestUrl;
        speedUrl = m_speedTestUrl;
        agent = m_testUserAgent;
        speedTest = m_speedTestRequested;
        activeDevice = m_activeDevice;
    }
    // Each step only when the one before it succeeded: the status shows where the chain broke.
    InternetParams next;
    bool enabled = m_ipInfo.isInterfaceEnabled();
    // Short-circuiting skips the later queries: with the interface enabled but the link down, the
    // flags become 1, 0, 0, 0 and no network test is made.
    bool link = enabled && m_ipInfo.isLinkUp();
    bool ip = link && m_ipInfo.isIPSet();
    bool connected = ip && m_internet.checkInternetConnection(connectionUrl, TEST_TIMEOUT_S, agent);
    if (connected && speedTest) {
        // The speed goes to the trace and has no effect on the status.
        int speed = m_internet.doSpeedTest(speedUrl, TEST_TIMEOUT_S, agent);
        trace_output(&s_tracer, 3, 1, 0, trace_string("speed test: %d kbit/s\n", speed));
    }
    next.flags[InternetParams::INTERFACE_ENABLED] = enabled;
    next.flags[InternetParams::LINK_UP] = link;
    next.flags[InternetParams::IP_SET] = ip;
    next.flags[InternetParams::CONNECTED] = connected;
    // Device numbers start at 0 and the types at 1, with 0 for none: device 1 gives 2 (TYPE_WIFI)
    // when connected, and any device gives TYPE_NONE when not.
    next.value1 = connected && activeDevice <= 2 ? activeDevice + 1 : TYPE_NONE;
    InternetParams current;
    bool flagsChanged;
    {
        std::lock_guard<std::mutex> state(m_stateLock);
        // A change of the type alone is stored but does not set flagsChanged, so a periodic check
        // passes over it in silence while a forced one reports it.
        flagsChanged = !sameFlags(next, m_status);
        if (flagsChanged || next.value1 != m_status.value1) {
            m_status.flags[0] = next.flags[0];
            m_status.flags[1] = next.flags[1];
            m_status.flags[2] = next.flags[2];
            m_status.flags[3] = next.flags[3];
            m_status.value1 = next.value1;
        }
        current = m_status;
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("status: enabled %d, link %d, IP %d, connected %d, type %u%s\n", enabled, link, ip, connected,
                              current.value1, flagsChanged || forceNotify ? " (told)" : ""));
    // m_stateLock is free at this point, so an observer can ask for the status or force another
    // check from its call-back.
    if (flagsChanged || forceNotify) m_observers.notifyInternetStatusUpdatedEvent(current);
    std::lock_guard<std::mutex> state(m_stateLock);
    // Counted last: whoever sees the number rise knows that the status is stored and the observers
    // have been told.
    ++m_checksDone;
}
