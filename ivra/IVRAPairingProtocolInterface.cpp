#include "ivra/IVRAPairingProtocolInterface.h"

#include "ivra/IVRAPairingProtocol.h"
#include "porting/system/zaz_serial.h"
#include "slx/servicelist/AnySetTop.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <new>

namespace {

QuoltTracer s_tracer("slx/ivrapairingprotocolinterface", false);

const unsigned PROTOCOL_STACK_BYTES = 10240;
const ZIDAD_TaskPriority PROTOCOL_PRIORITY = 2;

void runPairingProtocol(void* protocol) { static_cast<IVRAPairingProtocol*>(protocol)->runProtocol(); }

}  // namespace

IVRAPairingProtocolInterface::IVRAPairingProtocolInterface(AnySetTop& setTop) : m_setTop(setTop), m_thread(nullptr) {}

IVRAPairingProtocolInterface::~IVRAPairingProtocolInterface() {
    if (m_protocol != nullptr) terminatePairingDataHandler();
}

bool IVRAPairingProtocolInterface::startPairingDataHandler(IVRAProtocolType type) {
    // One handler at a time: a second would read the same port.
    if (m_protocol != nullptr) return false;
    ZIDAD_DebugDisable();
    if (!ZAZ_SerialInit()) return false;
    std::unique_ptr<IVRAPairingProtocol> protocol(new (std::nothrow) IVRAPairingProtocol(m_setTop.conditionalAccess()));
    if (protocol == nullptr || !protocol->initialise(type == 1, type == 2)) return false;
    m_thread = ZIDAD_ThreadCreate(runPairingProtocol, protocol.get(), PROTOCOL_STACK_BYTES, PROTOCOL_PRIORITY, "pairing_data_protocol");
    if (m_thread == nullptr) {
        protocol->deinitialise();
        return false;
    }
    m_protocol = std::move(protocol);
    return true;
}

void IVRAPairingProtocolInterface::terminatePairingDataHandler() {
    ZAZ_SerialTerminate();
    if (m_protocol != nullptr) {
        m_protocol->terminate();
        if (m_thread != nullptr) {
            ZIDAD_ThreadWaitForExit(m_thread);
            ZIDAD_ThreadDelete(m_thread);
            m_thread = nullptr;
        }
        m_protocol->deinitialise();
        m_protocol.reset();
    }
    ZIDAD_DebugEnable();
}

bool IVRAPairingProtocolInterface::isDataLoading() {
    if (m_protocol == nullptr) return false;
    return m_protocol->isPairingDataLoading() || m_protocol->isCscDataLoading() || m_protocol->isHdcpKeysDataLoading() ||
           m_protocol->isCiPlusCredentialsDataLoading();
}
