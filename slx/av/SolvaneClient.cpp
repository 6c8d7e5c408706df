#include "slx/av/SolvaneClient.h"

#include "slx/av/AnyVideoAccessor.h"
#include "slx/av/AnyVideoIF.h"
#include "slx/av/VideoPrimerManager.h"
#include "slx/core/Iso13818.h"

namespace {

const AnyVideoIF::ClientID kMiddleware = AnyVideoClientArbitrator::MIDDLEWARE;

}  // namespace

SolvaneClient::SolvaneClient(AnyVideoAccessor& videos, VideoPrimerManager* primers) : m_videos(videos), m_primers(primers), m_shown(false) {}

AnyVideoIF* SolvaneClient::video(DecoderSet decoders) const { return m_videos.getVideoAccessor(decoders); }

void SolvaneClient::attachVideoObserver(DecoderSet decoders, AnyVideoIFEventsObserver& observer) {
    if (AnyVideoIF* v = video(decoders)) v->attach(observer);
}

void SolvaneClient::detachVideoObserver(DecoderSet decoders, AnyVideoIFEventsObserver& observer) {
    if (AnyVideoIF* v = video(decoders)) v->detach(observer);
}

bool SolvaneClient::setTransportStreamSource(DecoderSet decoders, ZAZ_DeviceSource source) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->setTransportStreamSource(source);
}

bool SolvaneClient::startDVBVideo(DecoderSet decoders, unsigned pid, unsigned streamType) {
    AnyVideoIF* v = video(decoders);
    if (v == nullptr) return false;
    // The primers feed the main decoder only.
    if (decoders == DECODER_SET_MAIN && m_primers != nullptr && m_primers->numberOfPrimers() > 0 && v->stopVideo()) {
        m_primers->notifyDecodingStopped();
        ZAZ_VideoPrimeParameters parameters = {v->getTransportStreamSource(), pid,
                                               mapISOVideoStreamTypeToZAZ(static_cast<ISO13818_1_StreamTypes>(streamType))};
        if (m_primers->startDecoding(parameters)) return v->notifyVideoDecodingStarted(pid, streamType);
    }
    return v->startDVBVideo(pid, streamType, nullptr);
}

bool SolvaneClient::stopVideo(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    if (v == nullptr) return false;
    bool stopped = v->stopVideo();
    m_shown = v->isVideoShowing();
    return stopped;
}

bool SolvaneClient::showVideo(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    if (v == nullptr) return false;
    bool shown = v->showVideo(kMiddleware);
    m_shown = v->isVideoShowing();
    return shown;
}

bool SolvaneClient::hideVideo(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->hideVideo(kMiddleware);
}

void SolvaneClient::resetAFD(DecoderSet decoders) {
    if (AnyVideoIF* v = video(decoders)) v->resetAFD();
}

unsigned SolvaneClient::getVideoPid(DecoderSet decoders) const {
    AnyVideoIF* v = video(decoders);
    return v == nullptr ? 0x2000 : v->getVideoPid();
}

unsigned SolvaneClient::getVideoStreamType(DecoderSet decoders) const {
    AnyVideoIF* v = video(decoders);
    return v == nullptr ? 0 : v->getVideoStreamType();
}

bool SolvaneClient::isVideoShown(DecoderSet) const { return m_shown; }

bool SolvaneClient::loadIframe(DecoderSet decoders, const unsigned char* data, unsigned size, int streamType) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->loadIframe(data, static_cast<long>(size), static_cast<ZAZ_VideoStreamType>(streamType));
}

bool SolvaneClient::showIframe(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->showIframe();
}

bool SolvaneClient::hideIframe(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->hideIframe();
}

bool SolvaneClient::startNonDVBVideo(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->startNonDVBVideo();
}

bool SolvaneClient::videoToBack(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->sendToBack();
}

bool SolvaneClient::videoToFront(DecoderSet decoders) {
    AnyVideoIF* v = video(decoders);
    return v != nullptr && v->bringToFront();
}

ZAZ_DeviceSource SolvaneClient::getTransportStreamSource(DecoderSet decoders) const {
    AnyVideoIF* v = video(decoders);
    return v == nullptr ? 50 : v->getTransportStreamSource();
}

VideoPrimerManager* SolvaneClient::getVideoPrimerManager() const { return m_primers; }
