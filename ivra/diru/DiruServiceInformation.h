// The MHEG host functions for the date and time, the receiver's identity, the language and the
// DSM-CC sizes, the MHEG service observer and the service-changed publisher, the PMT call-backs,
// the service indexes (with DIRU_SIGetDVBService and DIRU_SIGetDVBServiceIndex of
// DiruServiceIndex.h) and tuning. They run on the caller's thread (the MHEG engine, the DSM-CC
// engine, the software update monitor) and find the middleware through DIRU_SetTop(); without it
// each answers as its line says.
//
// A service index here is a service handle of the service list; -1 means none.
#ifndef IVRA_DIRU_DIRUSERVICEINFORMATION_H
#define IVRA_DIRU_DIRUSERVICEINFORMATION_H

#include "ivra/diru/DiruServiceIndex.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/DIRU_ServiceSelectionParameters.h"
#include "slx/dsmcc/DIRU_FilterDescription.h"

class AnyServiceChangedMessagePublisher;

// Local time (always read from the real-time clock) as a Modified Julian Date and the seconds
// since midnight; 1970-01-01 00:00 (MJD 40587, 0) without a set-top.
void DIRU_GetCurrentDateAndTime(unsigned* mjd, unsigned* seconds);
// The same in UTC.
void DIRU_GetCurrentUTCDateAndTime(unsigned* mjd, unsigned* seconds);
// The engine's debug output: handed to the porting layer unchanged.
void DIRU_MHEG_DebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Accepted and dropped; only counted, the last one kept (for the engine's tests).
void DIRU_ReportError(int code, int detail);
// The number of reports so far, with the last one's code and detail (when the pointers are given).
unsigned DIRU_ErrorReports(int* code, int* detail);

// The DSM-CC engine's sizes: the cache limit in bytes, the section buffers (96), and whether it
// collects target-specific modules (0).
unsigned DIRU_DSMCCMaximumCacheSize();
unsigned DIRU_DSMCCSectionQueueEntries();
int DIRU_DSMCCTargetSpecificModules();

// The receiver identifiers: the porting layer's (none here) and last the host's own, nine bytes
// "ZQTSLX" and three digits from the software profile's MHEG "IdentifierString" (written without a
// terminator).
int DIRU_GetReceiverIdentifierCount();
int DIRU_GetReceiverIdentifierLength(int index);
void DIRU_GetReceiverIdentifier(int index, unsigned char* buffer);

// The first subtitle language the viewer prefers, three letters and a zero; "und" without a
// set-top.
void DIRU_GetLanguagePreference(char* language);

// Tells the registered MHEG service observer (RegisterMHEGServiceObserver) whether an MHEG service
// is available, until DIRU_TerminateNotify.
void DIRU_NotifyMHEGServiceAvailable(int available);
// No notification reaches the observer for the rest of the run.
void DIRU_TerminateNotify();
// The control task's service-changed publisher, told of every accepted tune that is not quiet.
// Registering is refused while one is held; deregistering clears the slot when that publisher holds
// it (a control task going away never takes a newer one's place away).
bool registerServiceChangedMessagePublisher(AnyServiceChangedMessagePublisher* publisher);
void deregisterServiceChangedMessagePublisher(AnyServiceChangedMessagePublisher* publisher);

// The MHEG PMT client's call-backs of a tuner (DiruPmtClient); false before it starts.
bool DIRU_GetPMTforService(int tuner, int programNumber);
bool DIRU_RegisterForAllPMTs(int tuner, DIRU_PmtCallback callback, void* userData);
bool DIRU_DeregisterForAllPMTs(int tuner, DIRU_PmtCallback callback);

// The main supervisor's current service (0 when none); false and nothing written without a
// set-top or control task.
bool DIRU_SIGetDefaultServiceIndex(int* index);
// The service of a logical channel number on tuner 0, as the service list prefers it; false and
// -1 written when none (a negative number matches nothing), false for a null pointer.
bool DIRU_SIGetLCNServiceIndex(int lcn, int* index);
// Selects the service on the selected tuner with the engine's selection words, when MHEG is
// enabled; an accepted tune that is not quiet is published to the service-changed publisher
// (selected tuner, index, non-destructive). True when the control task accepted it; the tune
// itself goes on in the background.
bool DIRU_SITuneToService(int serviceIndex, const DIRU_ServiceSelectionParameters* parameters);

#endif
