// The resident program library: the date, string, reference, service-information, tuning,
// display, content-check, preference and debug programs of the engine's table (Program.h). Each
// function takes the program and its parameters, already checked against its row, and returns
// success; inputs and outputs resolve in the program's group. The interaction channel's
// programs (GIS, RDa, SHF, MSP, GCk, SCk) are in IcResidentPrograms.cpp.
#ifndef MHEG_ENGINE_RESIDENTPROGRAMS_H
#define MHEG_ENGINE_RESIDENTPROGRAMS_H

#include "mheg/engine/Program.h"

#include <string>

const Program::ResidentProgramId* residentProgramTable(unsigned& count);
// CheckContentRef and CheckGroupIDRef once the file's fate is known: the outputs written; the
// result of the last one written (true when none was).
bool completeFileCheck(Program& program, bool available);
// An input parameter's value in the program's group; false for another type or an unresolved one.
bool inInteger(Program* program, const Parameter& parameter, int& out);
bool inBoolean(Program* program, const Parameter& parameter, unsigned char& out);
bool inString(Program* program, const Parameter& parameter, std::string& out);

#define MHEG_RESIDENT_FUNCTIONS(X) \
    X(CallGcd) X(CallFda) X(CallGdw) X(CallRnd) X(CallCtc) X(CallCto) X(CallCsi) X(CallGsl) X(CallGss) X(CallSss) X(CallSes) \
    X(CallGsi) X(CallTin) X(CallTii) X(CallBsi) X(CallGbi) X(CallCcr) X(CallCgr) X(CallVtg) X(CallSwa) X(CallGda) X(CallCis) \
    X(CallSsm) X(CallWai) X(CallSbi) X(CallXXX) X(CallGLA) X(CallGap) X(CallGsp) X(CallPST) X(CallGPS) X(CallPFG) X(CallDbg) \
    X(CallGIS) X(CallRDa) X(CallMsp) X(CallSHF) X(CallGCk) X(CallSCk)
#define MHEG_RESIDENT_DECLARE(name) bool name(Program* program, Parameter* parameters);
MHEG_RESIDENT_FUNCTIONS(MHEG_RESIDENT_DECLARE)
#undef MHEG_RESIDENT_DECLARE

#endif
