// AnySetTop: the set-top root object as the objects it created see it: the shared middleware
// objects by role, the per-tuner acquisition objects by tuner index, and the few services of the
// root itself (standby, the descrambler device, the DVR factory). Every getter answers null for
// an object this build does not contain, or that failed to start.
//
// Only pointers to these types travel through here, so the interface needs their declarations
// alone. It lives beside the service list so that every middleware library above it (audio and
// video, selection, guide, scanning) can take the root object it is handed at start-up.
#ifndef SLX_ANYSETTOP_H
#define SLX_ANYSETTOP_H

#include "slx/core/DecoderSet.h"

class AnyContentManagementProcessor;
class AnyEITCache;
class AnyFilterBank;
class AnyMHEGClient;
class AnyPersistentStorage;
class AnyPmtProvider;
class AnyTuner;
class EITHub;
class FreeviewPlaybackDvrFactory;
class FreeviewPlaybackFactory;
class IVRAConditionalAccessInterface;
class IVRAControlTask;
class IVRADvrInterface;
class KalvixServer;
class MessageQueue;
class PMTHub;
class RemoteControl;
class SDTHub;
class ServiceList;
class SubtitleClient;
class SubtitleIF;
class SystemTimeClockIF;
class TSFilePlayer;
class TeletextApp;
class TeletextClient;
class TeletextRunner;
class TestToolClient;
class TimeKeeper;
namespace Solvane {
class SocketManager;
}
namespace hal {
class Factory;
}
namespace zaze {
class Factory;
}

class AnySetTop {
public:
    // Builds and starts the middleware; false when start-up stops.
    virtual bool initialise() = 0;
    virtual ServiceList* serviceList() = 0;
    virtual TimeKeeper* timeKeeper() = 0;
    // The MHEG client; null also when it failed to initialise.
    virtual AnyMHEGClient* mhegClient() = 0;
    virtual TestToolClient* testtoolClient() = 0;
    virtual SubtitleClient* subtitleClient() = 0;
    // The section filter bank of a tuner; null for an index not below the number of tuners.
    virtual AnyFilterBank* filterBank(unsigned tuner) = 0;
    // A tuner from the tuner collection; null when out of range.
    virtual AnyTuner* tuner(unsigned index) = 0;
    // The PMT hub of a tuner; null when out of range.
    virtual PMTHub* pmtHub(unsigned tuner) = 0;
    // The system time clock of decoder set 0; null for any other set.
    virtual SystemTimeClockIF* stc(DecoderSet decoderSet) = 0;
    virtual AnyPersistentStorage* nonvolatile() = 0;
    // Tuner 0's content management processor.
    virtual AnyContentManagementProcessor* contentManagementProcessor() = 0;
    virtual TSFilePlayer* tsFilePlayer() = 0;
    virtual Solvane::SocketManager* getSocketManager() = 0;
    // No conditional access interface is ever built: null.
    virtual IVRAConditionalAccessInterface* conditionalAccess() = 0;
    // The subtitle interface of decoder set 0; null for any other set.
    virtual SubtitleIF* subtitle(DecoderSet decoderSet) = 0;
    virtual IVRAControlTask* uiControlTask() = 0;
    // No teletext application is built: null.
    virtual TeletextApp* teletextApp() = 0;
    virtual TeletextRunner* teletextRunner() = 0;
    virtual TeletextClient* teletextClient() = 0;
    // The UI application client's graphics factory.
    virtual hal::Factory* halFactory() = 0;
    virtual zaze::Factory* zazeFactory() = 0;
    virtual EITHub* eitHub() = 0;
    virtual SDTHub* sdtHub() = 0;
    virtual AnyEITCache* eitCache() = 0;
    // The DVR middleware support for the control task, posting to queue, and its DVR interface
    // in dvr; null without recording features.
    virtual FreeviewPlaybackDvrFactory* createDvrFactory(MessageQueue& queue, IVRADvrInterface*& dvr) = 0;
    virtual FreeviewPlaybackFactory* freeviewPlaybackFactory() = 0;
    virtual AnyPmtProvider* pmtProvider() = 0;
    // Passive standby for at most `seconds`; returns when the box wakes, with the porting layer's
    // result.
    virtual bool enterStandby(unsigned long seconds) = 0;
    virtual unsigned numberOfTuners() = 0;
    virtual RemoteControl* getRemoteControl() = 0;
    // Prepares the descrambler device once per process; true once it has been prepared.
    virtual bool initialiseDescramblerDevice(int value) = 0;
    virtual KalvixServer* kalvixServer() = 0;
    virtual ~AnySetTop() {}
};

#endif
