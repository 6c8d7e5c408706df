// ServiceRunner: turns a service's PMT and the components asked for into running decoders, for
// one supervisor and its tuner. It chooses one video, audio, subtitle and teletext component
// (the one asked for when the PMT carries it, else the owning interface's preference), stops what
// no longer fits, sets the PCR PID on the system time clock, starts the components through the
// video client, the audio interface and the subtitle and teletext interfaces, and publishes what
// runs. It also judges whether the service cannot be descrambled.
//
// No thread and no lock of its own: the supervisor calls it under its component lock, so nothing
// it drives may take the resource lock; its subtitle starts and stops go through the owner.
#ifndef SLX_SERVICERUNNER_H
#define SLX_SERVICERUNNER_H

#include "porting/media/zaz_device_source.h"
#include "slx/acquisition/DecodeStatusMessage.h"
#include "slx/av/VideoStreamStore.h"
#include "slx/core/DecoderSet.h"
#include "slx/selection/ServiceInfoUpdatePublisher.h"
#include "slx/servicelist/Service.h"
#include "slx/tables/PMT.h"
#include "slx/tables/ServiceComponent.h"
#include "slx/tables/ServiceComponentInfo.h"
#include "slx/tables/VideoSource.h"

#include <vector>

class AnyServiceRunnerOwner;
class AnySolvaneClient;
class AnySubtitleIF;
class AnyTeletextRunnerAPI;
class AudioIF;
class SystemTimeClockIF;

// Why the actual service differs from the logical one.
enum ServiceReplacementType { REPLACEMENT_NONE = 0, REPLACEMENT_SERVICE = 1, REPLACEMENT_CA = 2 };
// The conditional access stack in use; no stack is ever reported by this receiver.
enum CAStackType : int { CA_STACK_NONE = 0 };

typedef std::vector<VideoSource> VectorOfVideoSource;

class ServiceRunner {
public:
    ServiceRunner(AnyServiceRunnerOwner& owner, ZAZ_DeviceSource deviceSource);
    bool initialise(AnySolvaneClient& client);

    void setComponentIFs(DecoderSet decoderSet, AudioIF* audio, AnySubtitleIF* subtitles, AnyTeletextRunnerAPI* teletext,
                         SystemTimeClockIF* clock);
    void disableComponent(ServiceComponent::Type type);
    void enableComponent(ServiceComponent::Type type);
    void disableStc();
    void enableStc();
    void selectSubtitleDeviceSource(ZAZ_DeviceSource source) { m_subtitleDeviceSource = source; }

    void runComponents(ServiceType serviceType, const CountedPointerOfPMT& pmt, unsigned programNumber,
                       const ArrayOfServiceComponent& requested, ArrayOfServiceComponent& chosen, ArrayOfServiceComponent& started,
                       int logicalServiceHandle, int actualServiceHandle);
    void queryComponents(ServiceType serviceType, const CountedPointerOfPMT& pmt, unsigned programNumber,
                         const ArrayOfServiceComponent& requested, ArrayOfServiceComponent& chosen);
    void updateComponents(const CountedPointerOfPMT& pmt, const ArrayOfServiceComponent& requested, ArrayOfServiceComponent& out);
    void stopUnspecifiedComponents(const ArrayOfServiceComponent& list, bool hideVideo);
    void stopComponents(bool hideVideo);
    static const ServiceComponent* findComponent(const ArrayOfServiceComponent& list, ServiceComponent::Type type);

    // The scrambling verdict: true when the service cannot be descrambled. With the PMT of the
    // replaced service of a CA replacement, it may activate that service again.
    bool cannotDescramble(const CountedPointerOfPMT& pmt, bool replacedService, ServiceReplacementType replacementType,
                          DecodeStatus video, DecodeStatus audio, CAStackType& caStack);
    bool updateScrambledStatus(const CountedPointerOfPMT& pmt, bool replacedService, ServiceReplacementType replacementType,
                               DecodeStatus video, DecodeStatus audio);
    bool canDecryptActual() const { return !m_cannotDescrambleActual; }

    void selectVideoSource(const VideoSource& source);
    void clearSelectedVideoSource();
    void getAvailableVideoSources(VectorOfVideoSource& sources) const;
    ServiceInfoUpdatePublisher& getServiceInfoUpdatePublisher() { return m_serviceInfoPublisher; }
    CAStackType getCaStackType() const { return m_caStackType; }

    // The country the verdict's rules read; the profile's country until set.
    void setCountry(unsigned country) { m_country = country; }
    unsigned pcrPid() const { return m_pcrPid; }
    DecoderSet decoderSet() const { return m_decoderSet; }

private:
    ServiceRunner(const ServiceRunner&) = delete;
    ServiceRunner& operator=(const ServiceRunner&) = delete;

    void selectComponents(ServiceType serviceType, const PMT& pmt, const ArrayOfServiceComponent& requests,
                          ArrayOfServiceComponent& chosen);
    void selectVideoComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result);
    void selectAudioComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result);
    void selectSubtitleComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result);
    void selectTeletextComponent(const PMT& pmt, const ServiceComponent& request, ServiceComponent& result);
    void stopChangedComponents(const PMT& pmt, unsigned programNumber, const ArrayOfServiceComponent& chosen);
    void playComponents(const PMT& pmt, unsigned programNumber, const ArrayOfServiceComponent& chosen,
                        ArrayOfServiceComponent& started);
    bool startVideoComponent(const ServiceComponent& component);
    bool startAudioComponent(const ServiceComponent& component);
    bool startSubtitleComponent(const ServiceComponent& component);
    bool startTeletextComponent(const ServiceComponent& component);
    void stopVideoComponent(bool hide);
    void stopAudioComponent();
    void stopSubtitleComponent();
    void stopTeletextComponent();
    void stopAudioAndVideo();
    void setPcr(unsigned pid);
    void clearPcr();
    void updateServiceInfo();
    bool requestChanged(const ArrayOfServiceComponent& requests, ArrayOfServiceComponent& rebuilt);
    bool clockInUse() const;

    AnyServiceRunnerOwner& m_owner;
    ZAZ_DeviceSource m_deviceSource;
    ZAZ_DeviceSource m_subtitleDeviceSource;
    AnySolvaneClient* m_client;
    AudioIF* m_audio;
    AudioIF* m_storedAudio;
    AnySubtitleIF* m_subtitles;
    AnySubtitleIF* m_storedSubtitles;
    AnyTeletextRunnerAPI* m_teletext;
    AnyTeletextRunnerAPI* m_storedTeletext;
    SystemTimeClockIF* m_clock;
    SystemTimeClockIF* m_storedClock;
    bool m_cannotDescrambleActual;
    int m_logicalServiceHandle;
    unsigned m_pcrPid;
    ServiceComponent m_currentVideo;
    ServiceComponent m_currentAudio;
    DecoderSet m_decoderSet;
    DecoderSet m_storedDecoderSet;
    bool m_videoEnabled, m_clockEnabled, m_audioEnabled, m_subtitlesEnabled, m_teletextEnabled;
    VideoStreamStore m_videoStreams;
    ServiceComponentInfo m_componentInfo;
    ServiceComponentInfo m_publishedInfo;
    bool m_videoSourceSelected;
    ServiceInfoUpdatePublisher m_serviceInfoPublisher;
    VideoStream m_selectedVideoStream;
    CAStackType m_caStackType;
    ServiceComponent m_lastVideoRequest;
    ServiceComponent m_lastAudioRequest;
    unsigned m_country;
};

#endif
