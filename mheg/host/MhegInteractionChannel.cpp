/*
 * Sets up the HTTP state that interaction-channel transfers share. init() brings up the HTTP
 * layer, creates the shared store, installs the clock and builds the user-agent text; close()
 * takes down the store. One lock guards the open flag, the store pointer and the text, while the
 * status source is an atomic outside it. The cookie calls fetch the store through curlShare() and
 * fail when it is null.
 */
#include "mheg/host/MhegInteractionChannel.h"

#include "ivra/diru/DiruInteractionChannel.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "network/CurlCookie.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlShare.h"
#include "network/CurlWrapper.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <ctime>
#include <vector>

static QuoltTracer s_tracer("mheg_ic", false);

const char* const MhegInteractionChannel::kEngineIdentifier = "MHGZQT760";

namespace {
std::atomic<int (*)()> s_status_source{nullptr};
}

time_t MhegIcTimeSource::time() const {
    // MJD 40588 with 3600 seconds gives 1 * 86400 + 3600 = 90000. Both values start at 0, so a
    // call that sets nothing ends in the PC's clock.
    unsigned mjd = 0, seconds = 0;
    DIRU_GetCurrentUTCDateAndTime(&mjd, &seconds);
    // MJD 40587 is 1970-01-01.
    if (mjd <= 40587) return ::time(nullptr);
    return static_cast<time_t>(mjd - 40587) * 86400 + seconds;
}

MhegInteractionChannel& MhegInteractionChannel::instance() {
    static MhegInteractionChannel channel;
    return channel;
}

MhegIcTimeSource& MhegInteractionChannel::timeSource() {
    static MhegIcTimeSource source;
    return source;
}

ZidadMutex& MhegInteractionChannel::lock() {
    // Function-local statics are set up once, at the first call, even when threads race for it;
    // initialising made is what runs initialise() in that step.
    static ZidadMutex mutex;
    static bool made = mutex.initialise();
    (void)made;
    return mutex;
}

bool MhegInteractionChannel::init() {
    {
        // The block ends before userAgent() is called, because that takes the same lock itself.
        ZidadMutexLock hold(lock());
        if (m_open) return true;
        if (!Curl::Wrapper::instance().initialise()) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("HTTP layer not initialised\n"));
            return false;
        }
        Curl::Share* share = new Curl::Share();
        if (!share->initialise()) {
            delete share;
            trace_output(&s_tracer, 2, 1, 0, trace_string("shared HTTP state not initialised\n"));
            return false;
        }
        // The pointer is published only after initialise() has succeeded, so curlShare() does not
        // hand out a half-made store.
        m_share = share;
        Curl::EasyWrapper::setTimeSource(&timeSource());
        m_open = true;
    }
    userAgent();
    return true;
}

bool MhegInteractionChannel::close() {
    ZidadMutexLock hold(lock());
    if (!m_open) return false;
    delete m_share;
    m_share = nullptr;
    m_open = false;
    // The HTTP layer's global state stays: other parts of the receiver (the media player, the
    // browser's downloads) use it too, and libcurl's global clean-up is not safe while they run.
    return true;
}

bool MhegInteractionChannel::isOpen() {
    ZidadMutexLock hold(lock());
    return m_open;
}

std::string MhegInteractionChannel::splitIdentifier(const std::string& identifier) {
    // "MHGZQT760" becomes "MHGZQT/760", while "760" alone gives an empty text.
    if (identifier.size() <= 3) return std::string();
    return identifier.substr(0, identifier.size() - 3) + "/" + identifier.substr(identifier.size() - 3);
}

std::string MhegInteractionChannel::buildUserAgent(const std::string& receiverIdentifier, const std::string& engineIdentifier) {
    return "UK-MHEG/2 " + splitIdentifier(receiverIdentifier) + " " + splitIdentifier(engineIdentifier);
}

const quolt::String& MhegInteractionChannel::userAgent() {
    // Once built, the text is not changed again, so the returned reference can be read after the
    // lock is released. A missing receiver identifier is remembered too: the host is not asked a
    // second time.
    ZidadMutexLock hold(lock());
    if (!m_userAgentBuilt) {
        std::string receiver;
        if (DIRU_GetReceiverIdentifierCount() > 0) {
            int length = DIRU_GetReceiverIdentifierLength(0);
            if (length > 0 && length < 256) {
                std::vector<unsigned char> bytes(static_cast<size_t>(length));
                DIRU_GetReceiverIdentifier(0, bytes.data());
                receiver.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            }
        }
        m_userAgent = buildUserAgent(receiver, kEngineIdentifier).c_str();
        m_userAgentBuilt = true;
    }
    return m_userAgent;
}

Curl::Share* MhegInteractionChannel::curlShare() {
    // The lock covers the read of the pointer, not its later use, so callers must be finished with
    // the store before close() deletes it.
    ZidadMutexLock hold(lock());
    return m_share;
}

bool MhegInteractionChannel::clearCookies() {
    Curl::Share* share = curlShare();
    return share != nullptr && Curl::EasyWrapper::clearCookies(share);
}

bool MhegInteractionChannel::addCookie(const Curl::Cookie& cookie) {
    Curl::Share* share = curlShare();
    return share != nullptr && Curl::EasyWrapper::addCookie(share, &cookie);
}

bool MhegInteractionChannel::getCookie(Curl::Cookie* cookie) {
    Curl::Share* share = curlShare();
    return share != nullptr && cookie != nullptr && Curl::EasyWrapper::getCookie(share, cookie);
}

int MhegInteractionChannel::status() {
    // Loaded once into a local, so that the null test and the call see the same function even if
    // setStatusSource() runs in between.
    int (*source)() = s_status_source.load();
    return source != nullptr ? source() : DIRU_ICGetStatus();
}

void MhegInteractionChannel::setStatusSource(int (*source)()) { s_status_source.store(source); }

bool MhegInteractionChannel::prepareTransfer(Curl::EasyWrapper& easy, Curl::AnyURLAccessPermission* access,
                                             Curl::AnyHttpRedirectPermission* redirects, Curl::AnyCertificateProvider* certificates,
                                             const std::function<bool()>& prepare) {
    // The steps run in this order and stop at the first failure, so prepare() is not called when
    // the access or redirect set-up has failed.
    bool ok = (access == nullptr || easy.setURLAccessRestrictions(access)) &&
              (redirects != nullptr ? easy.setRedirectHandling(Curl::REDIRECT_BY_PERMISSION, redirects, Curl::REDIRECT_HEADERS_SWALLOWED)
                                    : easy.setRedirectHandling(Curl::REDIRECT_NONE, nullptr, Curl::REDIRECT_HEADERS_PASSED)) &&
              prepare() && easy.addHeader("User-Agent", instance().userAgent().charArray());
    // Set whatever ok is, and with a null provider too.
    easy.setTrustedCertProvider(certificates);
    return ok;
}
