/*
 * Models an HDMI transmitter as state behind one mutex, with its events delivered through
 * ChipNotifier. Setters store what they are given and some count their writes; sink changes and
 * HDCP results are posted as call-backs. An HDCP authentication has two halves:
 * startHdcpAuthentication() posts a job, and resolveAuthentication() later decides the result from
 * the keys and revocation list of that moment. m_hdcpGeneration ties the halves together, so a job
 * overtaken by a restart, disable, unplug or reset does nothing.
 */
#include "platform/chip/HdmiOutput.h"

#include "platform/chip/ChipResult.h"

#include <algorithm>
#include <cstring>

namespace {

// A sink KSV of twenty 1 bits (any unrevoked one authenticates).
const uint8_t kDefaultSinkKsv[HdmiOutput::KSV_SIZE] = {0x51, 0x1E, 0xF2, 0x1A, 0xCD};

// Counts the 1 bits of n bytes; kDefaultSinkKsv gives 3 + 4 + 5 + 3 + 5 = 20.
unsigned onesIn(const uint8_t* bytes, unsigned n) {
    unsigned ones = 0;
    for (unsigned i = 0; i < n; ++i) ones += static_cast<unsigned>(__builtin_popcount(bytes[i]));
    return ones;
}

}  // namespace

// The generation needs a starting value here because reset() increments it and does not set it.
HdmiOutput::HdmiOutput() : m_audio(AudioOutput::HDMI), m_video(VideoOutput::HDMI), m_hdcpGeneration(0) { reset(); }

void HdmiOutput::reset() {
    // Called before m_mutex is taken, because resolveAuthentication() locks the same mutex on the
    // notifier thread.
    ChipNotifier::instance().cancel(this);
    m_audio.reset();
    m_video.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinkAttached = false;
    std::memset(&m_status, 0, sizeof m_status);
    std::memcpy(m_sinkKsv, kDefaultSinkKsv, KSV_SIZE);
    m_settings = Settings{ChipCallback{nullptr, nullptr, 0}, 0};
    m_settingsWrites = 0;
    std::memset(&m_avi, 0, sizeof m_avi);
    m_aviWrites = 0;
    m_avMute = false;
    m_avMuteWrites = 0;
    std::memset(&m_hdcp, 0, sizeof m_hdcp);
    m_hdcpState = HDCP_UNPOWERED;
    // Counting on, instead of starting again at 0, keeps an authentication from before the reset
    // from matching a later one.
    ++m_hdcpGeneration;
    m_revoked.clear();
    m_failAuthentications = 0;
    m_failState = HDCP_R0_MISMATCH;
    m_authenticationsStarted = 0;
    m_disables = 0;
}

int HdmiOutput::getStatus(Status* status) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // On this error *status is left untouched.
    if (!m_sinkAttached) return CHIP_ERROR_NOT_AVAILABLE;
    *status = m_status;
    return CHIP_OK;
}

void HdmiOutput::attachSink(const Status& status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinkAttached = true;
    m_status = status;
}

void HdmiOutput::detachSink() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_status keeps its old values, but getStatus() and startHdcpAuthentication() refuse from
    // here on.
    m_sinkAttached = false;
}

void HdmiOutput::postHotplug() {
    // Posted, not called directly: the caller holds m_mutex, which is not recursive, and the
    // call-back may want to read the status.
    if (m_settings.hotplugCallback.function != nullptr) ChipNotifier::instance().post(m_settings.hotplugCallback);
}

void HdmiOutput::plugSink(const Status& status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinkAttached = true;
    m_status = status;
    // Set whatever the caller passed, since authentication needs a connected sink.
    m_status.connected = true;
    postHotplug();
}

void HdmiOutput::unplugSink() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unplugged output still has a readable status: getStatus() succeeds and reports connected
    // as false, unlike after detachSink().
    m_sinkAttached = true;
    // Without a sink there is no EDID: nothing is known of what the output may send.
    std::memset(&m_status, 0, sizeof m_status);
    m_status.maxPcmChannels = 2;
    m_status.hdmiReceiver = true;
    // The link is gone: so is its authentication.
    ++m_hdcpGeneration;
    m_hdcpState = HDCP_UNAUTHENTICATED;
    postHotplug();
}

void HdmiOutput::setSinkKsv(const uint8_t ksv[KSV_SIZE]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memcpy(m_sinkKsv, ksv, KSV_SIZE);
}

void HdmiOutput::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int HdmiOutput::setSettings(const Settings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
    ++m_settingsWrites;
    return CHIP_OK;
}

unsigned HdmiOutput::settingsWrites() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settingsWrites;
}

int HdmiOutput::getAviInfoFrame(AviInfoFrame* frame) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *frame = m_avi;
    return CHIP_OK;
}

int HdmiOutput::setAviInfoFrame(const AviInfoFrame& frame) {
    // A rejected frame leaves the stored one alone and is not counted as a write.
    if (frame.pictureAspectRatio > 2 || frame.activeFormatAspectRatio > 15) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_avi = frame;
    ++m_aviWrites;
    return CHIP_OK;
}

unsigned HdmiOutput::aviInfoFrameWrites() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_aviWrites;
}

int HdmiOutput::setAvMute(bool mute) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_avMute = mute;
    // Counts calls, including those that set the value already held.
    ++m_avMuteWrites;
    return CHIP_OK;
}

bool HdmiOutput::avMuted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_avMute;
}

unsigned HdmiOutput::avMuteWrites() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_avMuteWrites;
}

void HdmiOutput::getHdcpSettings(HdcpSettings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_hdcp;
}

int HdmiOutput::setHdcpSettings(const HdcpSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Keys are not judged here but when an authentication resolves, so keys written between start
    // and resolution are the ones used.
    m_hdcp = settings;
    return CHIP_OK;
}

void HdmiOutput::postHdcpCallbacks(unsigned state) {
    ChipNotifier& notifier = ChipNotifier::instance();
    if (m_hdcp.stateChangedCallback.function != nullptr) notifier.post(m_hdcp.stateChangedCallback);
    // Every state other than HDCP_ENCRYPTED counts as a failure. The state-change call-back is
    // posted before the outcome.
    const ChipCallback& outcome = state == HDCP_ENCRYPTED ? m_hdcp.successCallback : m_hdcp.failureCallback;
    if (outcome.function != nullptr) notifier.post(outcome);
}

int HdmiOutput::startHdcpAuthentication() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_sinkAttached || !m_status.connected) return CHIP_ERROR_NOT_STARTED;
    ++m_authenticationsStarted;
    m_hdcpState = HDCP_WAIT_FOR_RECEIVER;
    // The new generation also retires an authentication still waiting. After two starts with
    // generations 5 and 6, the job for 5 returns without a call-back and only 6 gives a result.
    ChipNotifier::instance().post(ChipCallback{resolveAuthentication, this, ++m_hdcpGeneration});
    return CHIP_OK;
}

// Static because ChipCallback holds a plain function pointer; the object comes back through the
// context.
void HdmiOutput::resolveAuthentication(void* context, int generation) {
    HdmiOutput* self = static_cast<HdmiOutput*>(context);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    if (generation != self->m_hdcpGeneration || !self->m_status.connected) return;
    unsigned state;
    bool keysUsable = onesIn(self->m_hdcp.ksv, KSV_SIZE) == 20 &&
                      onesIn(&self->m_hdcp.keys[0][0], HDCP_KEY_RECORDS * HDCP_KEY_RECORD_SIZE) != 0;
    bool revoked = std::any_of(self->m_revoked.begin(), self->m_revoked.end(), [self](const std::array<uint8_t, KSV_SIZE>& k) {
        return std::memcmp(k.data(), self->m_sinkKsv, KSV_SIZE) == 0;
    });
    // Forced failures go before the key and revocation checks, and only a job that passed the
    // generation check uses one up. With a count of 2 the next two results fail and the third is
    // judged on its keys.
    if (self->m_failAuthentications > 0) {
        --self->m_failAuthentications;
        state = self->m_failState;
    } else if (!keysUsable) {
        state = HDCP_R0_MISMATCH;
    } else if (revoked) {
        state = HDCP_RECEIVER_REVOKED;
    } else {
        state = HDCP_ENCRYPTED;
    }
    self->m_hdcpState = state;
    self->postHdcpCallbacks(state);
}

int HdmiOutput::disableHdcpAuthentication() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Retires a pending authentication; disabling posts no call-back itself.
    ++m_hdcpGeneration;
    ++m_disables;
    m_hdcpState = HDCP_UNAUTHENTICATED;
    return CHIP_OK;
}

unsigned HdmiOutput::hdcpState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hdcpState;
}

int HdmiOutput::setHdcpRevokedKsvs(const uint8_t* ksvs, unsigned count) {
    // A null list is accepted with count 0, which empties the revocation list.
    if (count > 1024 || (count > 0 && ksvs == nullptr)) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_revoked.assign(count, std::array<uint8_t, KSV_SIZE>());
    // The KSVs lie packed without gaps, so entry 3 starts at byte 15. The new list replaces the
    // old one.
    for (unsigned i = 0; i < count; ++i) std::memcpy(m_revoked[i].data(), ksvs + KSV_SIZE * i, KSV_SIZE);
    return CHIP_OK;
}

std::vector<std::array<uint8_t, HdmiOutput::KSV_SIZE>> HdmiOutput::revokedKsvs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_revoked;
}

bool HdmiOutput::hdcpKeysZero() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Not the opposite of usable keys: a KSV of nineteen 1 bits is neither zero nor usable.
    return onesIn(m_hdcp.ksv, KSV_SIZE) == 0 && onesIn(&m_hdcp.keys[0][0], HDCP_KEY_RECORDS * HDCP_KEY_RECORD_SIZE) == 0;
}

unsigned HdmiOutput::hdcpAuthenticationsStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_authenticationsStarted;
}

unsigned HdmiOutput::hdcpDisables() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_disables;
}

void HdmiOutput::failHdcpAuthentications(unsigned count, unsigned state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failAuthentications = count;
    m_failState = state;
}

void HdmiOutput::raiseHdcpStateChange() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The HDCP state stays as it is, and neither the success nor the failure call-back follows.
    if (m_hdcp.stateChangedCallback.function != nullptr) ChipNotifier::instance().post(m_hdcp.stateChangedCallback);
}
