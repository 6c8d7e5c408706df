#include "mheg/engine/MhegDsmccHost.h"

#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "slx/dsmcc/DsmccInterface.h"
#include "slx/dsmcc/FileReference.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "utilities/QuoltTracer.h"

#include <string>

static QuoltTracer s_tracer("mheg_dsmcc_host", false);

MhegDsmccHost::MhegDsmccHost() = default;

MhegDsmccHost::~MhegDsmccHost() { stop(); }

AnyDsmccMhegHost* MhegDsmccHost::make() { return new MhegDsmccHost; }

bool MhegDsmccHost::start() {
    if (m_dsmcc != nullptr) return true;
    QuoltDsmcc* engine = QuoltDsmcc::instance();
    if (engine == nullptr) return false;
    m_dsmcc.reset(new QuoltDsmccInterface(*engine));
    if (MHEG_EngineStart(m_dsmcc.get()) != 1) {
        m_dsmcc.reset();
        return false;
    }
    MhegEngineEntryPoints::install();
    return true;
}

bool MhegDsmccHost::stop() {
    if (m_dsmcc == nullptr) return true;
    MhegEngineEntryPoints::remove();
    bool stopped = MHEG_EngineStop() != 0;
    m_dsmcc.reset();
    return stopped;
}

void MhegDsmccHost::terminateApplication(bool wait, bool restart) { MHEG_TerminateApplication(wait, restart); }

void MhegDsmccHost::networkBootInfo(int action) { MHEG_NetworkBootInfo(action); }

// The boot name joined with its source ("~" the broadcast, "CI:" a CI application) as a content
// reference; a name that forms none, or names a directory, is not posted.
void MhegDsmccHost::bootApplicationAvailable(const char* source, const char* name, int serviceIndex) {
    FileReference parsed(name);
    FileReference reference(source ? source : "", "//", parsed.path(false), parsed.filename());
    if (!parsed.isValid() || !reference.isValid() || !reference.isFile() || !isMhegTaskRunning()) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("boot application %s not posted\n", name ? name : "-"));
        return;
    }
    char* copy = mhegCopyString(reference.charArray());
    if (copy == nullptr) return;
    ZIDAD_Message message = {{MSG_DSMCC_AUTO_BOOT_APP, reinterpret_cast<uintptr_t>(copy), uintptr_t(uint32_t(serviceIndex))}};
    if (!MHEG_PostTransitionMsg(message)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("boot application %s refused by the engine\n", copy));
        delete[] copy;
        return;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("boot application %s posted (service %d)\n", reference.charArray(), serviceIndex));
}

// The DSM-CC engine reports the service's MHEG availability to the host itself; the engine has
// nothing to add (its availability notice is a host's message, which no component posts).
void MhegDsmccHost::notifyMhegAvailable(int) {}

void MhegDsmccHost::gotDataService(int serviceIndex) {
    ZIDAD_Message message = {{MSG_DSMCC_GOT_DATA_SERVICE, uintptr_t(uint32_t(serviceIndex)), 0}};
    MHEG_PostTransitionMsg(message);
}

void MhegDsmccHost::nonDestructiveTuneOK() { MHEG_NonDestructiveTuneOK(); }
