// KalvixerInterface: the "rt_" console commands, which answer a test tool's queries about the
// current service with one framed reply each (KalvixerProtocol) on the debug output: its name,
// provider and network, the present, following and scheduled events, type, scrambling, the
// receiver's time, the UI service list's size and its names and numbers, the audio (main and audio
// description), video, subtitle and data service PIDs, the service status and the time of the
// last scan.
// A failed query of the control API answers "FAIL ".
//
// The current service is the main service supervisor's, as the control task reports it. The
// commands run on the console's thread (or a relayed command's); replies are built one at a time
// under one lock. Only one object is live at a time; its commands do nothing when there is none.
#ifndef DIAGNOSTICS_KALVIXERINTERFACE_H
#define DIAGNOSTICS_KALVIXERINTERFACE_H

#include "diagnostics/KalvScanListener.h"

#include <cstdint>
#include <mutex>

class AnyVideoIF;
class AudioIF;
class IVRAControlInterface;
class KalvixerProtocol;
class ServiceEvent;
class SubtitleIF;

class KalvixerInterface {
public:
    // The lock under which every reply of the test protocol is built and written.
    static std::mutex& replyLock();
    KalvixerInterface(IVRAControlInterface& facade, AnyVideoIF* video, AudioIF* audio, SubtitleIF* subtitle,
                      KalvixerProtocol& protocol);
    // Deregisters the scan listener; the commands stay registered and do nothing from then on.
    ~KalvixerInterface();

    // Registers the scan listener, then the commands, in order; false at the first registration
    // that fails.
    bool initialise();

    // One operation per command: each writes its reply.
    void resetSequenceNumber(int n);
    void getCurrentNetworkName();
    void getServiceProvider();
    void getServiceName();
    void getPresentEvent();
    void getFollowingEvent();
    void getCurrentServiceScheduleEvents(int start, int duration);
    // The window "rt_gcsse" asks for: the start as a whole decimal number of seconds since 1970
    // (0 to 4294967295) and a duration of 0 or more; false for anything else.
    static bool readScheduleWindow(const char* startText, int duration, uint32_t* start);
    // The answer to a query whose arguments were refused: FAIL.
    void refuseArguments();
    void getNumberOfLogicalChannels();
    void getServiceType();
    void getChannelListNamesAndNumbers();
    void getReceiverTime();
    void getScrambledIndicator();
    void getExtendedEventInfo();
    void getAudioPID();
    void getSecondaryAudioPID();
    void getVideoPID();
    void getSubtitlePID();
    void getDataServicePID();
    void getServiceStatus();
    void getTimeOfLastChannelScan();

    // The live object, or null.
    static KalvixerInterface* instance();

private:
    KalvixerInterface(const KalvixerInterface&) = delete;
    KalvixerInterface& operator=(const KalvixerInterface&) = delete;

    int currentService();
    // The eleven items of an event: id, name, short description, start and end in UTC and local
    // time, genre, parental rating, service name and short service name.
    void addEventToMessage(const ServiceEvent& event);
    // The present (true) or following event of the current service; false when there is none.
    bool nowNextEvent(bool present, ServiceEvent& event);
    void send();

    IVRAControlInterface& m_facade;
    AnyVideoIF* m_video;
    AudioIF* m_audio;
    SubtitleIF* m_subtitle;
    KalvixerProtocol& m_protocol;
    KalvScanListener m_scanListener;
    bool m_listening;
};

#endif
