// The interaction channel's resident programs as the engine runs them: GetICStatus, ReturnData,
// MeasureStreamPerformance and SetHybridFileSystem read their parameters on the engine thread,
// do their work (mheg/host/MhegIcPrograms.h) on "resident_program_forker" and write their outputs
// back on the engine thread; GetCookie and SetCookie run at once on the engine thread. While the
// channel is closed, or the engine has no access rules, the four command programs fail at once.
//
// Transfers go only where the access rules (the broadcast's server list) allow and trust only the
// channel's TLS certificates; with no server list (the profile without interaction channel)
// nothing leaves the receiver and ReturnData completes with answer code 0.
#ifndef MHEG_ENGINE_ICRESIDENTPROGRAMS_H
#define MHEG_ENGINE_ICRESIDENTPROGRAMS_H

// Their table rows' functions (CallGIS, CallRDa, CallMsp, CallSHF, CallGCk, CallSCk) are declared
// with the library's in ResidentPrograms.h.
namespace mheg {

// The longest a MeasureStreamPerformance runs before it reports -1 (30 s unless set; for tests).
void setIcMeasureTimeoutMs(unsigned milliseconds);

}  // namespace mheg

#endif
