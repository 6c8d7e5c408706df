#include "slx/tables/ServiceComponentInfo.h"

#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/servicecomponentinfo", false);
}

void ServiceComponentInfo::resetAllComponentData() {
    resetVideoComponent();
    resetPcrComponent();
    resetAudioComponent();
    resetSubtitlesComponent();
    resetTeletextComponent();
}

bool ServiceComponentInfo::operator==(const ServiceComponentInfo& other) const {
    return m_videoPid == other.m_videoPid && m_pcrPid == other.m_pcrPid && m_audio == other.m_audio &&
           m_subtitles == other.m_subtitles && m_teletext == other.m_teletext;
}
