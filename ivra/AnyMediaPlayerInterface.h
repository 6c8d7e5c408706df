// AnyMediaPlayerInterface: the control API's media player: local files, HTTP streams and DLNA
// items on the porting layer's player, with the decoders claimed around playback. Its events,
// file details and subtitles arrive through the control task's MediaPlayerPublisher.
#ifndef IVRA_ANYMEDIAPLAYERINTERFACE_H
#define IVRA_ANYMEDIAPLAYERINTERFACE_H

#include "ivra/AnyDlnaPlaybackInformation.h"
#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "porting/media/zaz_media_player.h"
#include "utilities/UString.h"

class LanguageCode;
class MediaFileDetails;
class MediaPlayerParam;
class MediaPlayerPlaybackStateHelper;

class AnyMediaPlayerInterface : public AnyDlnaPlaybackInformation {
public:
    // A URL or drive-form file for the stream type; index -1 selects no video.
    virtual bool selectStream(const char* url, ZAZ_MediaPlayerStreamType type, int index, void* userData) = 0;
    virtual bool play(bool argument) = 0;
    virtual bool stop() = 0;
    virtual bool setSpeed(int speed) = 0;
    virtual int getSpeed() = 0;
    virtual bool setPosition(unsigned position) = 0;
    virtual bool setTimeCorrection(ZAZ_MediaPlayerStreamType type, int ms) = 0;
    virtual bool getFileDetails(const char* path, MediaFileDetails& details, void* userData) = 0;
    virtual unsigned getTotalPlaybackTime() = 0;
    virtual void setLanguagePreference(const LanguageCode& language) = 0;
    virtual void setLanguageTable(int table) = 0;
    virtual bool isRewindSupported() = 0;
    virtual bool isPlayingFileCodecDivx() = 0;
    virtual bool getBufferingStatus(ZAZ_MediaPlayerBufferingStatus* status) = 0;
    virtual void setAVSync(bool on) = 0;
    virtual bool setParam(MediaPlayerParam* param) = 0;
    virtual int getError() = 0;
    virtual MediaPlayerPlaybackStateHelper& getStateHelper() = 0;
    virtual int getAudioStreamType() = 0;
    virtual void disableInteractiveOSDPlanes() = 0;
    virtual bool getDurationDlnaDmp(const IVRADlnaMediaObjectPtr& object, unsigned* duration) = 0;
    virtual bool setPositionInBytes(const zidad_uint64s* position) = 0;
    virtual bool getFileDetailsDlnaDmp(const IVRADlnaMediaObjectPtr& object, MediaFileDetails& details) = 0;
    virtual bool playVideoDlnaDmp(const IVRADlnaMediaObjectPtr& object) = 0;
    virtual bool playVideoDlnaDmr(const IVRADlnaDmrSessionPtr& session) = 0;
    virtual UString getUrlDlna(const IVRADlnaMediaObjectPtr& object) = 0;
    virtual bool playAudioDlnaDmp(const IVRADlnaMediaObjectPtr& object) = 0;
    virtual bool playAudioDlnaDmr(const IVRADlnaDmrSessionPtr& session) = 0;
    virtual bool attachSource(unsigned source) = 0;
    virtual bool detachSource(unsigned source) = 0;
    // Opens the porting layer's player; the control task deletes an interface for which it fails.
    virtual bool initialise() = 0;
};

#endif
