#include "slx/dsmcc/ServiceLevelSignal.h"

#include "dsmcc_src/PSI_Section_Header.h"
#include "slx/dsmcc/AnyDsmccMhegSignals.h"
#include "slx/dsmcc/AnySectionFilterSource.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("dsmcc_pmt", false);

ServiceLevelSignal::~ServiceLevelSignal() {
    cancelServiceLevelSignalFilter();
    if (m_consumer) m_transportStream.destroySectionConsumer(m_consumer, false);
}

bool ServiceLevelSignal::initialise() {
    if (!m_consumer) m_consumer = m_transportStream.createSectionConsumer(this);
    return m_consumer != nullptr;
}

bool ServiceLevelSignal::setServiceBootInfo(const ServiceBootInfo& info) {
    if (!info.isValid() && m_keep) return false;
    m_valid = info.isValid();
    if (!m_valid) return false;
    m_associationTag = info.associationTag();
    cancelServiceLevelSignalFilter();
    return true;
}

void ServiceLevelSignal::clearServiceBootInfo(bool keep) {
    m_keep = keep;
    if (!keep) {
        m_version = 0xFF;
        m_valid = false;
    }
}

bool ServiceLevelSignal::setServiceLevelSignalFilter() {
    if (!m_valid) return false;
    cancelServiceLevelSignalFilter();
    unsigned pid = m_transportStream.lookupAssociationTagInPmt(m_associationTag, false);
    if (pid >= 0x2000) return false;
    DIRU_FilterDescription description;
    description.pid = pid;
    description.tableIdAny = 0;
    description.tableId = 0x3D;
    description.extensionAny = 0;
    description.tableIdExtension = 0xFFFF;
    description.versionAny = 1;
    description.userData = m_consumer;
    m_filter = m_transportStream.requestSectionFilter(description, m_consumer);
    return m_filter != nullptr;
}

bool ServiceLevelSignal::cancelServiceLevelSignalFilter() {
    if (!m_filter) return false;
    int result = m_transportStream.cancelSectionFilter(m_filter);
    m_filter = nullptr;
    return result != 0;
}

void ServiceLevelSignal::processSection(const unsigned char* section, unsigned pid) {
    PSI_Section_Header header;
    if (!section || !header.LoadsFromStream(section, ((unsigned(section[1]) & 0x0F) << 8 | section[2]) + 3)) return;
    if (header.GetVersionNumber() == m_version) return;
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("service level signal version %u on PID 0x%x\n", header.GetVersionNumber(), pid));
    m_mheg.mhegTerminateApplication(false, false);
    m_version = header.GetVersionNumber();
}
