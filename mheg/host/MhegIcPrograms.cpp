/*
 * Carries out the interaction channel's resident programs: posting form data, measuring download
 * speed, changing the hybrid file system's mappings, and reading and writing cookies. The two
 * transfer programs take the shared curl state from MhegInteractionChannel and set up their handle
 * through prepareTransfer() with the access rules. Both reset their result first, so an early
 * return reads as a failure: response code 0 for the post, speed -1 for the measurement.
 */
#include "mheg/host/MhegIcPrograms.h"

#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/HybridMhegFilesystem.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "network/CurlCookie.h"
#include "network/CurlShare.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

#include <algorithm>
#include <chrono>
#include <limits>

static QuoltTracer s_tracer("mheg_ic_programs", false);


int MhegIcGetICStatus::status() { return MhegInteractionChannel::status(); }

// ---- ReturnData ----

MhegIcReturnData::MhegIcReturnData(const std::string& url, MhegIcAccessRules& rules, Curl::AnyCertificateProvider* certificates)
    : m_url(url), m_rules(rules), m_certificates(certificates) {}

MhegIcReturnData::~MhegIcReturnData() {
    Curl::Share* share = MhegInteractionChannel::instance().curlShare();
    // The handle must leave the share before it is destroyed, or the share would be left with a
    // dead handle.
    if (m_joined && share != nullptr) share->remove(&m_easy);
    m_easy.destroy();
}

// Empties the form, so fields have to be filled in after this call and before execute().
bool MhegIcReturnData::initialise() {
    m_form.clear();
    m_ready = MhegInteractionChannel::instance().curlShare() != nullptr && m_easy.create();
    return m_ready;
}

unsigned MhegIcReturnData::write(const void* bytes, unsigned n) {
    m_response.append(static_cast<const char*>(bytes), n);
    // Reporting all n bytes as taken lets the transfer go on; by curl's convention a smaller count
    // aborts it.
    return n;
}

void MhegIcReturnData::execute() {
    m_responseCode = 0;
    m_response.clear();
    Curl::Share* share = MhegInteractionChannel::instance().curlShare();
    if (!m_ready || share == nullptr) return;
    // The form's buffer is passed by pointer and length, so m_form has to stay unchanged until
    // perform() returns.
    bool ok = MhegInteractionChannel::prepareTransfer(m_easy, &m_rules, nullptr, m_certificates, [this] {
        return m_easy.preparePost(m_url.c_str(), nullptr, m_form.charArray(), m_form.length(), nullptr, this);
    });
    if (!ok) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("ReturnData to %s refused\n", m_url.c_str()));
        return;
    }
    // Joined after the preparation, which resets the handle (and with it the cookie engine the
    // share turns on).
    m_joined = share->add(&m_easy) == Curl::STATUS_OK;
    if (!m_joined) return;
    long code = 0;
    m_easy.perform(&code);
    m_responseCode = code;
}

// ---- MeasureStreamPerformance ----

MhegIcMeasureStreamPerformance::MhegIcMeasureStreamPerformance(const std::string& url, int maximum, MhegIcAccessRules& rules,
                                                               Curl::AnyCertificateProvider* certificates, unsigned timeoutMs)
    : m_url(url), m_maximum(maximum), m_rules(rules), m_certificates(certificates), m_timeoutMs(timeoutMs) {}

void MhegIcMeasureStreamPerformance::stop() {
    // Set before the cancel, and not reset by execute(): measure() tests it after its loop, so a
    // stop discards the result even when the transfer had just finished, and a stop before the
    // start makes the run fail too.
    m_stopped = true;
    m_easy.cancel();
}

unsigned MhegIcMeasureStreamPerformance::write(const void*, unsigned n) {
    // The test comes before the addition, so the block that crosses the maximum still counts in
    // full. With a maximum of 1000 and blocks of 600, the count reaches 1200 and the third block
    // cancels the transfer uncounted.
    if (m_maximum > 0 && m_count >= static_cast<unsigned>(m_maximum)) {
        m_budgetCancelled = true;
        m_easy.cancel();
        return n;
    }
    m_count += n;
    return n;
}

void MhegIcMeasureStreamPerformance::requestCompleted(Curl::EasyWrapper* transfer, Curl::Status status) {
    if (transfer == &m_easy) m_status = status;
}

void MhegIcMeasureStreamPerformance::execute() {
    m_speed = -1;
    if (!measure()) m_speed = -1;
}

// Drives one GET through a private multi handle until it completes, fails, is cancelled or times
// out, then divides the bytes counted by write() by the elapsed time. Sets m_speed, in bytes per
// second, only on success.
bool MhegIcMeasureStreamPerformance::measure() {
    if (m_rules.urlAuthenticationLevel(m_url.c_str()) == MhegIcAccessRules::NoAccess) return false;
    Curl::Share* share = MhegInteractionChannel::instance().curlShare();
    Curl::MultiWrapper multi;
    if (share == nullptr || !m_easy.create() || !multi.initialise(share)) return false;
    std::string range = "Range: bytes=0-";
    // Byte ranges are inclusive and start at 0, so a maximum of 1000 asks for 0-999. With a
    // maximum of 0 or less the range stays open and the whole resource is read.
    if (m_maximum > 0) range += std::to_string(m_maximum - 1);
    bool ok = MhegInteractionChannel::prepareTransfer(m_easy, &m_rules, &m_rules, m_certificates, [&] {
        return m_easy.prepareGet(m_url.c_str(), nullptr, nullptr, this) && m_easy.addHeader("Cache-control: no-cache") &&
               m_easy.addHeader(range.c_str());
    });
    // Comes after prepareTransfer(), since the preparation resets the handle and would undo the
    // setting.
    ok = ok && m_easy.enableLowSpeedTimeout(true);
    if (!ok) return false;
    unsigned id = multi.add(*this, &m_easy, false);
    if (id == 0) return false;
    ZIDAD_Time_t start = ZIDAD_Time();
    const auto startedAt = std::chrono::steady_clock::now();
    bool driveFailed = false, timedOut = false;
    int running = 1;
    while (running > 0) {
        Curl::Status status = multi.perform(running);
        // STATUS_CALL_AGAIN is no failure; the loop simply carries on.
        if (status != Curl::STATUS_OK && status != Curl::STATUS_CALL_AGAIN) {
            driveFailed = true;
            break;
        }
        // Leaves before the wait below, which would otherwise delay the end of a finished transfer
        // and add to the measured time.
        if (running == 0) break;
        unsigned elapsed = ZIDAD_TimeSubtract(ZIDAD_Time(), start);
        if (elapsed >= m_timeoutMs) {
            timedOut = true;
            break;
        }
        // Woken at least every 200 ms, so that the time-out and a stop are seen.
        multi.waitForData(std::min<long>(200, static_cast<long>(m_timeoutMs - elapsed)));
    }
    unsigned elapsed = ZIDAD_TimeSubtract(ZIDAD_Time(), start);
    // The speed from microseconds: a small resource on a near server comes within the
    // millisecond, which is no failure.
    const long long micros =
        std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startedAt).count());
    // Read while the handle still exists; destroy() follows. The clean-up runs before the failure
    // checks, so a time-out or a failed drive also releases the handle and what remove() returns.
    long code = m_easy.getResponseCode();
    delete multi.remove(id);
    m_easy.destroy();
    if (timedOut) trace_output(&s_tracer, 3, 1, 0, trace_string("measurement of %s ended after %u ms\n", m_url.c_str(), elapsed));
    if (driveFailed || timedOut || m_stopped) return false;
    // A server may ignore the range and send more than asked. write() then cancels the transfer
    // itself, and that abort counts as success because enough bytes were measured.
    bool transferred = m_status == Curl::STATUS_OK || (m_budgetCancelled && m_status == Curl::STATUS_ABORTED);
    if (!transferred || code <= 0 || code >= 400) return false;
    // 50000 bytes in 250000 microseconds give 200000 bytes per second. The product needs 64 bits,
    // as it passes the 32-bit range from 4295 bytes on; the quotient is capped at the largest int.
    const unsigned long long perSecond = static_cast<unsigned long long>(m_count) * 1000000ull / static_cast<unsigned long long>(micros);
    m_speed = static_cast<int>(std::min<unsigned long long>(perSecond, static_cast<unsigned long long>(std::numeric_limits<int>::max())));
    return true;
}

// ---- SetHybridFileSystem ----

bool MhegIcSetHybridFileSystem::execute(AnyMhegFilesystemProvider* provider, const std::string& path, const std::string& targets) {
    HybridMhegFilesystem* hybrid = hybridFilesystemOf(provider);
    if (hybrid == nullptr) return false;
    bool changed;
    if (path.empty()) {
        changed = hybrid->resetMapping("DSM://");
    } else if (targets.empty()) {
        changed = hybrid->removeMapping(path.c_str());
    } else {
        changed = hybrid->setMapping(path.c_str(), targets.c_str()) > 0;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("SetHybridFileSystem \"%s\" \"%s\": %s\n", path.c_str(), targets.c_str(), changed ? "done" : "refused"));
    return changed;
}

// ---- Cookies ----

bool MhegIcCookies::getCookie(const std::string& identifier, bool* found, int* expiryDate, std::string* value, bool* secure) {
    // The return value tells only whether the arguments were usable; whether the cookie exists is
    // reported in found, and the other outputs are left untouched when it does not.
    if (identifier.empty() || found == nullptr) return false;
    Curl::Cookie cookie;
    bool parsed = cookie.createFromCookieIdentifier(identifier.c_str(), "", 0, false);
    *found = parsed && MhegInteractionChannel::instance().getCookie(&cookie);
    if (*found) {
        // Seconds since 1970 become a whole Modified Julian Date and the time of day is lost:
        // 864005 s is day 10, giving kMjdOf1970 + 10.
        if (expiryDate != nullptr) *expiryDate = cookie.expiryDate() / 86400 + kMjdOf1970;
        if (value != nullptr) value->assign(cookie.value().charArray() != nullptr ? cookie.value().charArray() : "", cookie.value().length());
        if (secure != nullptr) *secure = cookie.secure();
    }
    return true;
}

bool MhegIcCookies::setCookie(const std::string& identifier, int expiryDate, const std::string& value, bool secure) {
    if (identifier.empty() || expiryDate < 0 || expiryDate > kLastDate) return false;
    // A date of 0 stands for no stated expiry and becomes the latest date accepted. The conversion
    // below multiplies in 64 bits, since 86400 times more than 24855 days exceeds a 32-bit int.
    if (expiryDate == 0) expiryDate = kLastDate;
    // A date before 1970 has expired already: 1 s after 1970 (0 would make a session cookie).
    long long seconds = (static_cast<long long>(expiryDate) - kMjdOf1970) * 86400;
    int expiry = seconds < 1 ? 1 : static_cast<int>(seconds);
    Curl::Cookie cookie;
    // An identifier that cannot be parsed stores nothing, yet the call still returns true; false
    // is kept for an empty identifier or a date out of range.
    if (cookie.createFromCookieIdentifier(identifier.c_str(), value.c_str(), expiry, secure))
        MhegInteractionChannel::instance().addCookie(cookie);
    return true;
}
