#include "slx/av/StreamTypeDeterminer.h"

namespace {
enum : unsigned { MPEG2_VIDEO = 2, MPEG2_AUDIO = 4, PES_PRIVATE = 6, ADTS_AAC = 15, LATM_AAC = 17, H264 = 27 };

// Advanced-codec radio, SD and HD television.
bool advancedCodec(ServiceType type) { return type == 10 || type == 22 || type == 25; }
}  // namespace

void StreamTypeDeterminer::updateServiceComponent(ServiceComponent& component) const {
    if (component.streamType != 0 && component.streamType != PES_PRIVATE) return;
    if (component.type == ServiceComponent::AUDIO) {
        updateAudioComponent(component);
    } else if (component.type == ServiceComponent::VIDEO) {
        updateVideoComponent(component);
    }
}

void StreamTypeDeterminer::updateVideoComponent(ServiceComponent& component) const {
    component.streamType = m_serviceType == 22 || m_serviceType == 25 ? H264 : MPEG2_VIDEO;
}

void StreamTypeDeterminer::updateAudioComponent(ServiceComponent& component) const {
    if (advancedCodec(m_serviceType)) {
        if (component.ac3 || component.eac3) {
            component.streamType = PES_PRIVATE;
        } else if (component.aac) {
            component.streamType = component.heAac ? LATM_AAC : ADTS_AAC;
        } else if (m_audioType == 1) {
            component.aac = true;
            component.heAac = true;
            component.streamType = LATM_AAC;
        } else {
            component.ac3 = true;
            component.streamType = PES_PRIVATE;
        }
    } else if (m_serviceType == 1 || m_serviceType == 2 || m_serviceType == 12) {
        if (!component.ac3 && !component.aac && !component.eac3) component.streamType = MPEG2_AUDIO;
    }
}
