// The entry points of the middleware: start-up of the one set-top root object of the process,
// its shutdown by a caller outside the receiver, and the process-wide pointer to it.
#ifndef IVRA_STARTUP_H
#define IVRA_STARTUP_H

class AnyMediaObjectFactory;
class AnySettopPlugin;
class AnyTestTool;
class SolvaneUser;
class StandardSettop;

// The TCP port of the remote test server (12345); nothing in the receiver changes it.
extern int global_kalvixer_port;

// Loads "hwprofile", then "swprofile", and attaches each to the profile manager; 0 at the first
// profile that cannot be loaded, else 1.
int profileManagerStart();
// Creates the root object, makes it the global set-top object, and initialises it; 1 when
// start-up completed, 0 when it stopped (or a root object exists already).
int solvaneStart();
// The same for an application object given by the caller (0 for null), without the network hook;
// start-up then makes no application of its own.
int solvaneStartLibraryMode(SolvaneUser* user);
// The test and diagnostics commands the next start-up registers (not owned; null for none).
void solvaneSetTestTool(AnyTestTool* tool);
// A plug-in the next start-up registers with the root object (not owned; see AnySettopPlugin).
void solvaneRegisterPlugin(AnySettopPlugin& plugin);
// The maker of the media objects (media file reader, image client and interfaces, media player
// interface, media data source and sink) that start-up and the control task use; not owned,
// null for none (the objects are then named absent).
void solvaneRegisterMediaObjectFactory(AnyMediaObjectFactory* factory);
AnyMediaObjectFactory* solvaneMediaObjectFactory();
// Asks the application to exit and deletes the root object. Nothing in the receiver calls it.
void solvaneStop();
// The root object; null before start-up and after solvaneStop.
StandardSettop* solvaneGetGlobalSetTop();

// Network hooks around start-up and shutdown; empty on this receiver.
void preemptiveNetworkInit();
void preemptiveNetworkTerminate();

#endif
