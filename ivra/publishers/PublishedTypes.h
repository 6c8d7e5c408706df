// The types of neighbouring subsystems that the control API's events carry, declared here while
// those subsystems are not part of the build. Publishers pass them through without looking at
// them: records by reference or pointer, so a declaration is enough, and enumerations by value,
// declared with their fixed underlying type so that they are complete.
//
// When a subsystem lands, its lines here give way to an include of its own headers (its
// enumerations then name int as their underlying type).
#ifndef IVRA_PUBLISHERS_PUBLISHEDTYPES_H
#define IVRA_PUBLISHERS_PUBLISHEDTYPES_H

// Service selection: the decoder set a service is presented on (0 main, 1 second, 2 none) and
// the service status the control API publishes (0 started ... 14).
#include "slx/core/DecoderSet.h"
// Recording: what a recording context does (DOREVO_RecordingsMode).
#include "porting/media/dorevo.h"
#include "slx/selection/IVRAServiceStatus.h"

// Scanning: one RF channel and the services found on a channel; network change announcements.
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/RFChannelDetails.h"
enum NetworkChangeType : int;

// Programme guide: the kind of event update (now, next, schedule) and a reminder.
enum IVRAEventType : int;
class IVRAReminder;

// Video decoding.
#include "slx/av/VideoTypes.h"

// Software update.
enum UpdateType : int;
enum IVRASoftwareUpdateDownloadType : int;
class IVRASoftwareUpdateIdentifiers;
class IVRASoftwareUpdateProprietaryData;
class VectorOfIVRASoftwareUpdateMessageText;
class VectorOfIVRASoftwareUpdateSchedule;

// Teletext.
enum TeletextAciState : int;
class VectorOfUString;
class VectorOfIVRATeletextAciService;

// Removable devices and recording.
enum RemovableDeviceType : int;
enum FileSystemFormatType : int;
enum DvrStatus : int;

// Media player.
enum MediaPlayerStatus : int;
enum ZAZ_MediaPlayerStreamType : int;

// DLNA glue: counted pointers to a renderer request and an asynchronous browse.
class IVRADlnaDmrRequestPtr;
class IVRADlnaAsyncBrowsePtr;

// MHEG host: the handler a guidance prompt waits on.
class GuidanceHandler;

// Conditional access.
enum CAStackType : int;
enum CAPinCapability : int;
enum CAPinStatus : int;
enum CAModuleState : int;
enum CASessionAction : int;
enum CATimerType : int;
enum CAUsageOverlapType : int;
enum CAFirmwareUpdateStatus : int;
enum CAOperatorUpdateReason : int;
enum CAOperatorErrorCode : int;

#endif
