// The subtitle and teletext collaborators of the control API, by the faces it drives them through:
// the subtitle interface of the main decoder set (SubtitleIF), the subtitle client that shows its
// pictures (SubtitleClient), the teletext application interface (TeletextIF) and the teletext
// client (TeletextClient). Each is null while the receiver has no such object; the control task
// then does what its operation says for a missing collaborator.
#ifndef SLX_AV_ANYSUBTITLECONTROL_H
#define SLX_AV_ANYSUBTITLECONTROL_H

#include "slx/av/SubtitlePreference.h"
#include "slx/av/SubtitleSource.h"
#include "slx/core/CountryIF.h"
#include "porting/media/zaz_device_source.h"

class IVRAOSDHandler;
class SolvaneIcsDecryptionData;
namespace hal {
class AnyBitmapFont;
}

class AnySubtitleControl {
public:
    virtual bool subtitlesAvailable() = 0;
    virtual void getAvailableSources(ArrayOfSubtitleSource& sources) = 0;
    virtual bool selectSource(const SubtitleSource& source) = 0;
    virtual void getPreference(SubtitlePreference& preference) = 0;
    virtual void setPreference(const SubtitlePreference& preference) = 0;
    virtual void clearSelectedSource() = 0;
    virtual void selectSourceOverride(unsigned pid, const LanguageCode& language) = 0;
    // True on success.
    virtual bool subtitleSelectSource(ZAZ_DeviceSource source) = 0;
    // The country whose rules decide availability and the main language.
    virtual void setCountry(CountryCode country) = 0;
    virtual ~AnySubtitleControl() {}
};

class AnySubtitleClient {
public:
    virtual bool isEnabledByUser() = 0;
    virtual bool show() = 0;
    virtual bool hide() = 0;
    virtual bool enable(bool enable, SolvaneIcsDecryptionData* decryption) = 0;
    virtual bool disable() = 0;
    virtual bool registerSubtitleOSDHandler(IVRAOSDHandler* handler) = 0;
    virtual bool deRegisterSubtitleOSDHandler() = 0;
    virtual ~AnySubtitleClient() {}
};

class AnyTeletextControl {
public:
    virtual bool selectSource(const TeletextSource& source) = 0;
    virtual bool setTeletextFont(hal::AnyBitmapFont* font) = 0;
    virtual void setPreference(const TeletextPreference& preference) = 0;
    virtual void getPreference(TeletextPreference& preference) = 0;
    virtual ~AnyTeletextControl() {}
};

class AnyTeletextClient {
public:
    // True on success.
    virtual bool setTransportStreamSource(ZAZ_DeviceSource source) = 0;
    virtual ~AnyTeletextClient() {}
};

#endif
