// SystemTimeClockIF: the middleware's object for one system time clock. It keeps the PCR PID of
// the service being presented (8192 when none), applies an optional PID remapping, and forwards
// to the porting layer's STC functions. The set-top root object creates one for STC index 0,
// opens it at start-up and closes it at shut-down; the service runner sets the transport stream
// source and then the PCR PID taken from the PMT.
//
// setPcrPid and clearPcrPid are serialised by the object's mutex (the service runner, the control
// task and the MHEG client all change the PID); getPcrPid, setPidRemapper and
// setTransportStreamSource take no lock. The PID is held atomically: other threads read it while
// the service runner changes it (the MHEG host asks whether a PID is in use).
#ifndef SLX_AV_SYSTEMTIMECLOCKIF_H
#define SLX_AV_SYSTEMTIMECLOCKIF_H

#include "porting/media/zaz_stc.h"
#include "slx/acquisition/AnyMediaPidRemapper.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class SystemTimeClockIF {
public:
    enum { NO_PCR_PID = 8192 };

    explicit SystemTimeClockIF(unsigned stcIndex);
    ~SystemTimeClockIF();

    // True when the mutex could be made.
    bool initialise();
    // Opens the porting layer's STC record once; true while one is held.
    bool open();
    // Clears the PCR PID in the porting layer and forgets the record; false when not open.
    bool close();

    // True when the PID (after remapping) is set or was set already. An invalid PID, or a
    // failure of the porting layer, leaves no PCR PID here and asks the porting layer to clear
    // its own.
    bool setPcrPid(unsigned pid);
    unsigned getPcrPid() const { return m_pcrPid.load(); }
    // True when nothing was set, else the porting layer's result.
    bool clearPcrPid();
    // Twice the video decoder's current PTS in the low word; true when the porting layer gave one.
    bool getDecoderClock(zidad_uint64s* clock);
    // Not owned.
    void setPidRemapper(AnyMediaPidRemapper* remapper) { m_remapper = remapper; }
    // False while a PCR PID is set (the clock moves to another input only after a clear).
    bool setTransportStreamSource(ZAZ_DeviceSource source);

private:
    SystemTimeClockIF(const SystemTimeClockIF&) = delete;
    SystemTimeClockIF& operator=(const SystemTimeClockIF&) = delete;

    AnyMediaPidRemapper* m_remapper;
    ZidadMutex m_mutex;
    unsigned m_stcIndex;
    ZAZ_StcHandle m_stc;
    std::atomic<unsigned> m_pcrPid;
};

#endif
