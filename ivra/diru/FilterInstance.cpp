/*
 * Ties a section filter on a tuner's bank to the call-backs of a filter description. request()
 * builds the match pattern, registers the new instance as the bank's consumer and keeps the
 * handle. The bank then calls getBuffer, filledBuffer and unusedBuffer until cancel() ends the
 * filter and deletes the instance.
 */
#include "ivra/diru/FilterInstance.h"

#include "slx/acquisition/SectionMatchPattern.h"
#include "slx/selection/AnyServiceSupervisor.h"
#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("slx/diru_section_acquisition", false);

FilterInstance* FilterInstance::request(AnyServiceSupervisor* supervisor, AnyFilterBank* bank, const DIRU_FilterDescription& description) {
    if (supervisor == nullptr) return nullptr;
    if (supervisor->isPidInUse(int(description.pid))) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("PID 0x%x is presented: no filter\n", description.pid));
        return nullptr;
    }
    if (bank == nullptr) return nullptr;
    FilterInstance* instance = new (std::nothrow) FilterInstance(*bank, description);
    if (instance == nullptr) return nullptr;
    SectionMatchPattern pattern(description.pid);
    if (description.tableIdAny != 1 && description.extensionAny != 1)
        pattern = SectionMatchPattern(description.pid, description.tableId, description.tableIdExtension);
    else if (description.tableIdAny != 1)
        pattern = SectionMatchPattern(description.pid, description.tableId);
    if (description.versionAny != 1) pattern.excludeVersion(description.excludedVersion);
    // The bank knows the consumer before its handle is set, so a section may arrive in between;
    // the buffer methods therefore must not rely on the handle, and they use only the description.
    AnyFilterBank::FilterHandle* handle = bank->requestFilter(pattern, instance);
    if (handle == nullptr) {
        delete instance;
        return nullptr;
    }
    instance->setHandle(handle);
    return instance;
}

bool FilterInstance::cancel(FilterInstance* instance) {
    if (instance == nullptr) return false;
    // Cancelled before it is deleted, or the bank would still hold a pointer to a consumer that is
    // gone.
    instance->bank().cancelFilter(instance->handle());
    delete instance;
    return true;
}

unsigned char* FilterInstance::getBuffer(unsigned size) {
    return m_description.requestBuffer ? m_description.requestBuffer(m_description.userData, size) : nullptr;
}

void FilterInstance::filledBuffer(unsigned pid, unsigned char* buffer) {
    if (!buffer) return;
    // The top bit of the second byte is the section-syntax indicator: 0xB0 passes, 0x70 sends the
    // buffer back through unusedBuffer, as does a missing section-ready call-back.
    if ((m_deliverEverySection || (buffer[1] & 0x80)) && m_description.sectionReady)
        m_description.sectionReady(nullptr, m_description.userData, pid, buffer);
    else
        unusedBuffer(buffer);
}

void FilterInstance::unusedBuffer(unsigned char* buffer) {
    if (m_description.releaseBuffer) m_description.releaseBuffer(m_description.userData, buffer);
}
