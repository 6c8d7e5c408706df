// The MHEG engine's host as the DSM-CC engine's start-up takes it: the receiver program, which
// links the engine, registers a maker; without one (the set-top core's tests) the start-up keeps
// the recorder (MhegPostRecorder).
#ifndef SLX_DSMCC_MHEGHOSTMAKER_H
#define SLX_DSMCC_MHEGHOSTMAKER_H

class AnyDsmccMhegHost;

typedef AnyDsmccMhegHost* (*MhegHostMaker)();

// Registers the maker (null removes it).
void setMhegHostMaker(MhegHostMaker maker);
// Whether a maker is registered.
bool hasMhegHostMaker();
// The registered maker's new host (the caller owns it), or null without a maker.
AnyDsmccMhegHost* makeMhegHost();

#endif
