#include "dsmcc_src/DownloadInfoIndicationBase.h"

#include "slx/core/BitReader.h"

bool DownloadInfoIndicationBase::IsVersionSame(unsigned version) {
    if (version == m_version && IsValid()) return true;
    if (version != m_version) setLoaded(false);
    return false;
}

bool DownloadInfoIndicationBase::loadCommon(BitReader& r) {
    m_downloadId = r.getUInt32();
    m_blockSize = r.getUInt16();
    m_windowSize = r.getUInt8();
    m_ackPeriod = r.getUInt8();
    m_downloadWindow = r.getUInt32();
    m_downloadScenario = r.getUInt32();
    m_compatibilityLength = r.getUInt16();
    m_numberOfModules = r.getUInt16();
    if (r.error() || m_blockSize > 4066 || m_windowSize != 0 || m_ackPeriod != 0 || m_downloadWindow != 0) return false;
    if (m_scenarioCheck && m_downloadScenario != m_expectedScenario) return false;
    return m_compatibilityLength == 0;
}
