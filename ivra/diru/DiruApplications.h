// The MHEG host functions for the running application's state (posted to the control task), the
// section filters the MHEG engine, the DSM-CC engine and the HbbTV layer ask for, the CI module's
// files and data pipe, and the web browser launch. They find the middleware through DIRU_SetTop();
// without it each answers false, 0 or null.
#ifndef IVRA_DIRU_DIRUAPPLICATIONS_H
#define IVRA_DIRU_DIRUAPPLICATIONS_H

#include "slx/dsmcc/DIRU_FilterDescription.h"

class FilterInstance;

// The application may be interrupted (state 1) or not: message 32 to the control task.
bool DIRU_ApplicationIsInterruptible(int state);
// An application has been launched: message 31, then message 32 (it may be interrupted).
bool DIRU_ApplicationLaunched();
// Whether the application survives a service change: message 30.
bool DIRU_ApplicationIsInterruptibleAfterServiceChange(int flag);

// A section filter on the tuner's filter bank (FilterInstance::request, over the control task's
// supervisor of the tuner); null when refused. The call-backs run on the bank's delivery thread.
FilterInstance* DIRU_RequestFilter(int tuner, const DIRU_FilterDescription& description);
// Cancels and deletes the filter; false for null. No call-back of it runs afterwards.
bool DIRU_CancelFilter(FilterInstance* filter);

// The CI module's application files and data pipe. This receiver has no conditional-access
// interface: no file is ever opened, each answers 0 or null.
typedef void (*DIRU_CAMFileReadyCallback)(void* file, void* userData, unsigned length, const unsigned char* data);
void* DIRU_CAMOpenFile(const char* name, int requestNumber, DIRU_CAMFileReadyCallback ready, void* userData);
int DIRU_CAMCloseFile(void* file);
void* DIRU_CAMDataPipe(const unsigned char* request, unsigned length, unsigned char** response, unsigned* responseLength);
int DIRU_CAMCloseData(void* data);
int DIRU_CAMApplicationExited(int application, int tuner);

// Asks the control task's web browser listener to launch the browser on the URL, or whether it
// can open it, blocking the caller until the browser side answers; false without a listener.
bool DIRU_WebBrowserLaunch(const char* url);
bool DIRU_WebBrowserSupport(const char* url);
// True for extension 0 alone.
bool DIRU_WebBrowserConnectedTVExtensionSupported(int extension);

#endif
