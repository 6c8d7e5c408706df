#include "platform/chip/HdmiOutput.h"

#include "platform/chip/ChipResult.h"

#include <cstring>

HdmiOutput::HdmiOutput() : m_audio(AudioOutput::HDMI) { reset(); }

void HdmiOutput::reset() {
    m_audio.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sinkAttached = false;
    std::memset(&m_status, 0, sizeof m_status);
    std::memset(&m_avi, 0, sizeof m_avi);
    m_aviWrites = 0;
}

int HdmiOutput::getStatus(Status* status) const {
    std::lock_guard<std::mutex> lock(m_mutex);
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
    m_sinkAttached = false;
}

int HdmiOutput::getAviInfoFrame(AviInfoFrame* frame) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *frame = m_avi;
    return CHIP_OK;
}

int HdmiOutput::setAviInfoFrame(const AviInfoFrame& frame) {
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
