/*
 * Wraps one porting-layer video decoder: initialise picks the device and prepares the mutex, open
 * obtains the handle that most later calls pass on, and close gives it back. The getters for size,
 * aspect ratio, AFD, encoding mode and source answer from cached members and do not ask the
 * decoder. Those members change only through the update, reset, stop and set methods, so a caller
 * sees new stream values only after updateVideoFormatParamsFromStream. Status travels the other
 * way, from the porting layer through statusCallback to the listener given to open.
 */
#include "slx/av/ZazVideoIF.h"

#include "slx/av/AnyZazVideoStatusListener.h"
#include "slx/core/Iso13818.h"

namespace {

// Start value of m_source, meaning that no source has been selected yet.
const ZAZ_DeviceSource kNoSource = 50;

unsigned zazType(unsigned isoStreamType) { return mapISOVideoStreamTypeToZAZ(static_cast<ISO13818_1_StreamTypes>(isoStreamType)); }

// Code 0 becomes the value that the constructor and resetAFD store, so a stream without an aspect
// ratio compares equal to the reset state and counts as no change.
ZAZ_VideoAspectRatio aspectOf(unsigned code) { return code == 0 ? ZAZ_VIDEO_ASPECT_NONE : static_cast<ZAZ_VideoAspectRatio>(code); }

}  // namespace

ZazVideoIF::ZazVideoIF()
    : m_device(0),
      m_handle(nullptr),
      m_width(720),
      m_height(576),
      m_aspectRatio(ZAZ_VIDEO_ASPECT_NONE),
      m_exactAspectRatio(0),
      m_afd(ZAZ_VIDEO_AFD_NONE),
      m_encodingMode(1),
      m_source(kNoSource) {}

ZazVideoIF::~ZazVideoIF() {}

// Must succeed before any method that locks is used, because the mutex is set up here, as the last
// step. The device number is stored only once the porting layer has accepted it.
bool ZazVideoIF::initialise(unsigned device, ZAZ_VideoEncodingMode mode) {
    if (ZAZ_VideoInit(device, mode) != 1) return false;
    m_device = device;
    return m_mutex.initialise();
}

bool ZazVideoIF::open(AnyZazVideoStatusListener& listener) {
    ZidadMutexLock lock(m_mutex);
    // A second open is refused because overwriting the handle would lose the first one, which
    // close could then no longer release.
    if (m_handle != nullptr) return false;
    // The listener's address is the call-back's context, so the listener has to live until close.
    m_handle = ZAZ_VideoOpen(m_device, &ZazVideoIF::statusCallback, &listener);
    return m_handle != nullptr;
}

void ZazVideoIF::close() {
    ZidadMutexLock lock(m_mutex);
    if (m_handle != nullptr) ZAZ_VideoClose(m_handle);
    // With the handle null again, a repeated close skips the porting layer and open can succeed
    // once more.
    m_handle = nullptr;
}

// Static, so the object is reached only through the context pointer, which is cast back to the
// type open passed in. It takes no lock; the two trailing values are dropped and the listener gets
// 0 as its second argument.
void ZazVideoIF::statusCallback(void* listener, ZAZ_VideoStatus status, uint32_t, uint32_t) {
    if (listener != nullptr) static_cast<AnyZazVideoStatusListener*>(listener)->videoStatus(status, 0);
}

unsigned ZazVideoIF::getDeviceNumber() const { return m_device; }

unsigned ZazVideoIF::getDecodeWidth() const {
    ZidadMutexLock lock(m_mutex);
    return m_width;
}

unsigned ZazVideoIF::getDecodeHeight() const {
    ZidadMutexLock lock(m_mutex);
    return m_height;
}

ZAZ_VideoAspectRatio ZazVideoIF::getVideoAspectRatio() const {
    ZidadMutexLock lock(m_mutex);
    return m_aspectRatio;
}

float ZazVideoIF::getVideoExactAspectRatio() const {
    ZidadMutexLock lock(m_mutex);
    return m_exactAspectRatio;
}

ZAZ_VideoAFD ZazVideoIF::getAfd() const {
    ZidadMutexLock lock(m_mutex);
    return m_afd;
}

ZAZ_VideoEncodingMode ZazVideoIF::getVideoEncodingMode() const {
    ZidadMutexLock lock(m_mutex);
    return m_encodingMode;
}

bool ZazVideoIF::getFullScreenOutputResolution(unsigned* width, unsigned* height) const {
    if (width == nullptr || height == nullptr) return false;
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoGetFullScreenOutputResolution(width, height) == 1;
}

// Reads everything into locals first, so that the comparison still sees the old cache. With 720 x
// 576 cached and a stream of 1280 x 720 it answers true, and a second call on the same stream
// answers false. The exact aspect ratio is stored but does not count as a change.
bool ZazVideoIF::updateVideoFormatParamsFromStream() {
    ZidadMutexLock lock(m_mutex);
    ZAZ_VideoAspectRatio aspect = aspectOf(ZAZ_DecodeAspectRatio(m_handle));
    m_exactAspectRatio = static_cast<float>(ZAZ_DecodeExactAspectRatio(m_handle));
    ZAZ_VideoAFD afd = static_cast<ZAZ_VideoAFD>(ZAZ_DecodeAFD(m_handle));
    unsigned width = ZAZ_DecodeWidth(m_handle);
    unsigned height = ZAZ_DecodeHeight(m_handle);
    bool changed = aspect != m_aspectRatio || afd != m_afd || width != m_width || height != m_height;
    m_aspectRatio = aspect;
    m_afd = afd;
    m_width = width;
    m_height = height;
    return changed;
}

bool ZazVideoIF::setTransportStreamSource(ZAZ_DeviceSource source) {
    ZidadMutexLock lock(m_mutex);
    // Selecting source 3 twice reaches the porting layer once. The second condition matters only
    // when kNoSource itself is requested, which would otherwise look already selected.
    if (source != m_source || m_source == kNoSource) ZAZ_VideoSelectSource(m_handle, source);
    m_source = source;
    return true;
}

ZAZ_DeviceSource ZazVideoIF::getTransportStreamSource() const {
    ZidadMutexLock lock(m_mutex);
    return m_source;
}

bool ZazVideoIF::startVideo(unsigned pid, unsigned isoStreamType) {
    ZidadMutexLock lock(m_mutex);
    // Any answer but 0 counts as started, whereas stopVideo requires exactly 1.
    return ZAZ_VideoStart(m_handle, pid, zazType(isoStreamType)) != 0;
}

bool ZazVideoIF::bringToFront() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoToFront(m_handle) == 1;
}

bool ZazVideoIF::sendToBack() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoToBack(m_handle) == 1;
}

bool ZazVideoIF::stopVideo() {
    ZidadMutexLock lock(m_mutex);
    // Cleared whether or not the stop succeeds; the cached size, aspect ratio and AFD stay as they
    // were.
    m_exactAspectRatio = 0;
    return ZAZ_VideoStop(m_handle) == 1;
}

// Resets the cache along with the decoder, so the next updateVideoFormatParamsFromStream answers
// true if the stream still carries an aspect ratio or AFD.
void ZazVideoIF::resetAFD() {
    ZidadMutexLock lock(m_mutex);
    m_aspectRatio = ZAZ_VIDEO_ASPECT_NONE;
    m_afd = ZAZ_VIDEO_AFD_NONE;
    ZAZ_ResetAFD(m_handle);
}

bool ZazVideoIF::loadIframe(const unsigned char* data, long size, ZAZ_VideoStreamType type) {
    // The size is tested while still signed, since the cast below would make a negative one a
    // large length.
    if (data == nullptr || size <= 0) return false;
    ZidadMutexLock lock(m_mutex);
    return ZAZ_IFrameLoad(m_handle, data, static_cast<unsigned>(size), type) == 1;
}

bool ZazVideoIF::showIframe() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_IFrameShow(m_handle) == 1;
}

bool ZazVideoIF::hideIframe() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_IFrameHide(m_handle) == 1;
}

bool ZazVideoIF::setVideoEncodingMode(ZAZ_VideoEncodingMode mode) {
    ZidadMutexLock lock(m_mutex);
    if (mode == m_encodingMode) return true;
    // The mode is set without a handle, so this does not depend on open. It is stored only after
    // acceptance, which lets a refused mode be tried again.
    if (ZAZ_SetVideoEncodingFormat(mode) != 1) return false;
    m_encodingMode = mode;
    return true;
}

// The porting layer reports no capability word: nothing is set.
bool ZazVideoIF::encodingCapability(unsigned* capability) {
    ZidadMutexLock lock(m_mutex);
    ZAZ_VideoEncodingCapability();
    if (capability != nullptr) *capability = 0;
    return true;
}

bool ZazVideoIF::setScartAspectRatio(unsigned output, ZAZ_ScartAspectRatio ratio) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_ScartSetAspectRatio(static_cast<int>(output), ratio) == 1;
}

bool ZazVideoIF::setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode code) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_SetWSSAspectRatio(m_handle, code) == 1;
}

bool ZazVideoIF::setWSSSubtitles(ZAZ_WSS_Subtitles subtitles) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_SetWSSSubtitles(m_handle, subtitles) == 1;
}

bool ZazVideoIF::updatePosition(const ZAZ_DisplayWindow* input, const ZAZ_DisplayWindow* output) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoPosition(m_handle, input, output) == 1;
}

bool ZazVideoIF::showVideo() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoShow(m_handle) == 1;
}

bool ZazVideoIF::hideVideo() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoHide(m_handle) == 1;
}

bool ZazVideoIF::isVideoStreamTypeSupported(unsigned isoStreamType) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_IsVideoStreamTypeSupported(zazType(isoStreamType));
}

bool ZazVideoIF::setNonLinearScaling(bool on) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoSetNonLinearScaling(m_handle, on ? 1 : 0) == 1;
}

bool ZazVideoIF::isVideoDecodingPresent() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_IsVideoDecodingPresent(m_handle) == 1;
}

bool ZazVideoIF::isVideoProgressive() {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoIsProgressive(m_handle) != 0;
}

bool ZazVideoIF::setVideoDisplayFormat(VideoDisplayFormat format) {
    ZidadMutexLock lock(m_mutex);
    return ZAZ_VideoSetDisplayFormat(m_handle, format) == 1;
}
