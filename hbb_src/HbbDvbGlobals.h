// The global references behind the HBB_DVB function set, one per family of functions. Each
// hbb::Initialise* sets its reference once (a null object or a second call gives false: a second
// service provider cannot take the globals over); hbb::DeinitialiseAll clears them all at the
// service provider's teardown. The references are atomic, so a function called on another thread
// while the provider starts sees either nothing or the whole object.
#ifndef HBB_SRC_HBBDVBGLOBALS_H
#define HBB_SRC_HBBDVBGLOBALS_H

#include "hbb_src/HbbDvbInterfaces.h"

class AnyDiruHost;

namespace hbb {

bool InitialiseAVControl(AnyHbbAvOutputControl* control);
bool InitialiseChannelSelection(AnyHbbBroadcastClient* client);
bool InitialiseChannelInfo(AnyHbbBroadcastClient* client);
bool InitialiseStreamComponents(AnyHbbStreamComponents* provider);
bool InitialiseEitInfo(AnyHbbBroadcastClient* client);
bool InitialiseMediaPlayer(AnyHbbMediaPlayerProxy* proxy);
bool InitialiseDsmccInterface(AnyHbbDsmccEngine* engine);
bool InitialiseStreamEventInterface(AnyHbbDsmccEngine* engine);
bool InitialiseConfiguration(AnyHbbBroadcastClient* client);
bool InitialiseParentalControl(AnyHbbBroadcastClient* client);
bool InitialiseBroadbandConnectionInterface(AnyHbbBroadbandConnectionChecker* checker);
bool InitialisePvr(AnyHbbBroadcastClient* client);
// The broadband checker's registration of the internet status call-back; a call-back registered
// before it is installed is handed over at once.
bool InitialiseInternetStatusRegistrar(AnyHbbInternetStatusRegistrar* registrar);
void DeinitialiseAll();

// The host whose section filters and PMT call-backs HBB_DVB_RequestFilter and
// HBB_DVB_RegisterForAllPMTs use: the set-top's DSM-CC host unless one is set here (tests).
void SetSectionHost(AnyDiruHost* host);

// The DSM-CC family's engine (for the handle classes).
AnyHbbDsmccEngine* dsmccEngine();
AnyHbbDsmccEngine* streamEventEngine();

}  // namespace hbb

#endif
