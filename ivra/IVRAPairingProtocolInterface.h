// IVRAPairingProtocolInterface: starts and stops the factory pairing-data protocol on the serial
// port for a client of the control API (a factory tool); the receiver's own applications never
// start it. While the protocol runs the debug output is off, since the serial port also carries
// the debug console. The control task makes one over the set-top root object
// (pairingProtocolInterface). Start and terminate are for one client thread; isDataLoading may be
// asked from any thread.
#ifndef IVRA_IVRAPAIRINGPROTOCOLINTERFACE_H
#define IVRA_IVRAPAIRINGPROTOCOLINTERFACE_H

#include "utilities/os/zidad_os.h"

#include <memory>

class AnySetTop;
class IVRAPairingProtocol;

// The protocol types a factory tool asks for: 1 also takes the CSC commands, 2 only the MAC
// address, credentials, HDCP key and barcode commands (and the finish).
typedef int IVRAProtocolType;

class IVRAPairingProtocolInterface {
public:
    explicit IVRAPairingProtocolInterface(AnySetTop& setTop);
    // Terminates a running protocol.
    ~IVRAPairingProtocolInterface();

    // Debug output off, the serial functions on, the handler made and its thread
    // "pairing_data_protocol" started; false when a step fails (the debug output then stays off
    // until terminatePairingDataHandler) or a handler already exists.
    bool startPairingDataHandler(IVRAProtocolType type);
    // The serial functions off (which ends a waiting read), the handler stopped, its thread waited
    // for and the handler deleted; then the debug output on again.
    void terminatePairingDataHandler();
    // True while a handler exists and receives data (only the HDCP key block can be received).
    bool isDataLoading();

    // The running handler, null when none (for tests).
    IVRAPairingProtocol* protocol() { return m_protocol.get(); }

private:
    IVRAPairingProtocolInterface(const IVRAPairingProtocolInterface&) = delete;
    IVRAPairingProtocolInterface& operator=(const IVRAPairingProtocolInterface&) = delete;

    AnySetTop& m_setTop;
    std::unique_ptr<IVRAPairingProtocol> m_protocol;
    ZIDAD_Thread m_thread;
};

#endif
