// AnyDvbAudioPlayer: a player of one broadcast audio elementary stream (DvbAudioPlayer), or the
// null player that stands for the audio-description player until it is attached
// (NullDvbAudioPlayer). Called with the audio mutex held, except where AudioIF says otherwise.
#ifndef SLX_AV_ANYDVBAUDIOPLAYER_H
#define SLX_AV_ANYDVBAUDIOPLAYER_H

#include "porting/media/zaz_device_source.h"
#include "slx/av/AnyArbitratedAudioPlayer.h"
#include "slx/av/AudioPreferences.h"
#include "slx/av/AudioSource.h"
#include "slx/core/CountryIF.h"

class AnyAudioStatusListener;
class AnyMediaPidRemapper;
class AudioSelector;
class AudioStreamStore;
class SolvaneIcsDecryptionData;

// Every operation is pure virtual, so the null player has to answer each one too, and callers can
// use it without a null check. Deriving from AnyArbitratedAudioPlayer lets one player be passed as
// the arbitrated argument of another's initialise.
class AnyDvbAudioPlayer : public AnyArbitratedAudioPlayer {
public:
    // The listener is called on the porting layer's threads without the audio mutex, unlike the
    // operations here.
    virtual void initialise(AnyAudioStatusListener& listener, AnyArbitratedAudioPlayer& arbitrated, AudioStreamStore& store) = 0;
    virtual bool setTransportStreamSource(ZAZ_DeviceSource source) = 0;
    virtual ZAZ_DeviceSource getTransportStreamSource() const = 0;
    virtual bool startDVBAudio(unsigned pid, AudioStreamType type, SolvaneIcsDecryptionData* decryption) = 0;
    // Takes no PID or type, so the stream has to come from the selection the player already holds.
    virtual bool startSelectedDVBAudio(SolvaneIcsDecryptionData* decryption) = 0;
    virtual bool stopAudio() = 0;
    virtual bool isDecoding() const = 0;
    virtual bool setAudioChannelMode(AudioChannelMode mode) = 0;
    virtual AudioChannelMode getAudioChannelMode() const = 0;
    virtual void setPreference(const Audio::Preferences& preferences) = 0;
    virtual void getPreference(Audio::Preferences& preferences) const = 0;
    virtual void getAudioSelectorCopy(AudioSelector& selector) const = 0;
    virtual const Audio::Source& getSelectedSource() const = 0;
    // Fills the caller's own object, which stays usable after the audio mutex is released; the
    // overload above returns a reference to an object the caller does not own.
    virtual bool getSelectedSource(Audio::Source& source) const = 0;
    virtual bool selectSource(const Audio::Source& source) = 0;
    virtual void preselectSource(const Audio::Source& source) = 0;
    virtual void clearSelectedSource() = 0;
    virtual unsigned getAudioPid() = 0;
    virtual AudioStreamType getAudioType() const = 0;
    virtual bool isAC3DualMono(bool& dualMono) const = 0;
    virtual void setCountry(CountryCode country) = 0;
    // remapPid takes a uint16_t reference, which cannot bind to the unsigned PID of startDVBAudio:
    // copy the PID into a uint16_t, remap that and widen the result. No PID is lost, as the
    // largest is 8191.
    virtual void setPidRemapper(AnyMediaPidRemapper* remapper) = 0;
    virtual void audioDecodeStarted() = 0;
    virtual bool getSelectedAudioChannelInfo(AudioChannelInfo& info) = 0;
    virtual bool getAudioStreamType(AudioStreamType& type) = 0;
    virtual bool getAudioChannelInfo(AudioChannelInfo& info) = 0;

    // The shared null player.
    static AnyDvbAudioPlayer& nullInstance();
};

#endif
