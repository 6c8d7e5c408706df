#include "update/ZephrinSsuPartImageOpenStrategy.h"

#include "dsmcc_src/CacheRequestSSU.h"
#include "dsmcc_src/DownloadInfoIndicationSSU.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "update/DiruZephrin.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

namespace {
QuoltTracer s_tracer("dsmcc_carousel", false);
const char kTarget[] = "Target=";
const unsigned kTargetLength = sizeof(kTarget) - 1;

// Whether the module's bytes begin with "Target=" and the DCF name.
bool namesThisReceiver(const CacheRequestSSU& request, const char* dcfName) {
    const unsigned nameLength = unsigned(std::strlen(dcfName));
    if (request.m_data == nullptr || request.m_size < kTargetLength + nameLength) return false;
    return std::memcmp(request.m_data, kTarget, kTargetLength) == 0 &&
           std::memcmp(request.m_data + kTargetLength, dcfName, nameLength) == 0;
}
}  // namespace

unsigned ZephrinSsuPartImageOpenStrategy::openModule(CacheRequestSSU& request) {
    const char* name = request.GetName();
    const char* dcfName = DIRU_ZephrinGetDCFName();
    const bool dcf = name != nullptr && dcfName != nullptr && dcfName[0] != '\0' && std::strcmp(name, dcfName) == 0;
    if (dcf ? openDcfModule(request, dcfName) : openNextModule(request)) return DSMCC_NO_ERROR;
    return request.m_error != DSMCC_NO_ERROR ? unsigned(request.m_error) : unsigned(DSMCC_ERROR_GENERAL);
}

bool ZephrinSsuPartImageOpenStrategy::openDcfModule(CacheRequestSSU& request, const char* dcfName) {
    ModuleInfoSSU* chosen = nullptr;
    unsigned pid = 0x2000;
    for (const auto& stream : m_stream.getElementaryStreamList()) {
        DownloadInfoIndicationSSU* dii = stream->getSsuDii();
        ModuleInfoSSU* candidate = dii != nullptr ? dii->getSmallestUnprocessedModuleInfo() : nullptr;
        if (candidate == nullptr) continue;
        if (chosen == nullptr || chosen->effectiveSize() == 0 || candidate->effectiveSize() < chosen->effectiveSize()) {
            chosen = candidate;
            pid = stream->GetPid();
        }
    }
    if (chosen == nullptr || !m_carousel.openSSUModule(chosen->GetModuleId(), pid, &request)) return false;
    chosen->setProcessed();
    if (namesThisReceiver(request, dcfName)) return true;
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("module %u of PID 0x%x is not this receiver's DCF\n", chosen->GetModuleId(), pid));
    // The module served the request: it is closed through a copy, as the caller deletes the
    // request itself, so that the module is not left open for ever.
    CacheRequestSSU* served = new (std::nothrow) CacheRequestSSU(request);
    if (served != nullptr && !m_carousel.closeSSUModule(&served)) delete served;
    request.m_data = nullptr;
    request.m_size = 0;
    return false;
}

bool ZephrinSsuPartImageOpenStrategy::openNextModule(CacheRequestSSU& request) {
    bool anyModules = false;
    for (const auto& stream : m_stream.getElementaryStreamList()) {
        DownloadInfoIndicationSSU* dii = stream->getSsuDii();
        if (dii == nullptr) continue;
        for (unsigned i = 0; i < dii->GetNumberOfModules(); ++i) {
            ModuleInfoSSU* module = dii->moduleAt(i);
            anyModules = true;
            if (module->isProcessed()) continue;
            if (!m_carousel.openSSUModule(module->GetModuleId(), stream->GetPid(), &request)) return false;
            module->setProcessed();
            return true;
        }
    }
    // Every module served: the caller stops asking. No SSU module yet: it keeps polling.
    if (anyModules) request.m_error = DSMCC_ERROR_HEADER;
    return false;
}
