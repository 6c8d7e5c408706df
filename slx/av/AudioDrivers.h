// AudioDrivers: the audio objects the set-top root object makes at driver start-up, owned together
// and made in this order:
//  1. the audio mutex, the main ZazAudioIF and the AudioArbitrator; the main decoder (0) prepared;
//  2. the AudioOutputControl over the main decoder, and the callback monitor;
//  3. the audio-description ZazAudioIF, prepared on decoder 1 and given to the output control, and
//     its DvbAudioPlayer;
//  4. the main DvbAudioPlayer and the Mp2AudioPlayer, both on the main decoder;
//  5. the monitor prepared ("AudioMonitor", 16 messages, 8192 bytes of stack, priority 1), and the
//     output control;
//  6. the AudioIF;
//  7. the ZazSPDIF, registered on the main decoder and given to the AudioIF;
//  8. the arbitrator, with the AudioIF as its default and active player;
//  9. the players, with the AudioIF as their listener (and the DVB players with it as the player
//     whose activity they check, and its stream store);
// 10. the AD decoder and player attached to the AudioIF, and the monitor's thread started.
// A failure at any step (a mutex, decoder 0 or 1, the monitor) stops there and makes audio start-up
// fail. The objects are taken down in this order: the monitor stopped, the AudioIF, the main, AD
// and clip players, the arbitrator, the output control, the main and AD decoders, the monitor, the
// S/PDIF control. Opening the AudioIF is left to the caller.
#ifndef SLX_AV_AUDIODRIVERS_H
#define SLX_AV_AUDIODRIVERS_H

#include <memory>

class AudioArbitrator;
class AudioIF;
class AudioOutputControl;
class CallbackMonitor;
class DvbAudioPlayer;
class Mp2AudioPlayer;
class ZazAudioIF;
class ZazSPDIF;
class ZidadMutex;

class AudioDrivers {
public:
    AudioDrivers();
    ~AudioDrivers();

    bool initialise();

    AudioIF* audioIF() const { return m_audioIF.get(); }
    AudioArbitrator* arbitrator() const { return m_arbitrator.get(); }
    AudioOutputControl* outputControl() const { return m_outputControl.get(); }
    ZazSPDIF* spdif() const { return m_spdif.get(); }
    CallbackMonitor* monitor() const { return m_monitor.get(); }

private:
    AudioDrivers(const AudioDrivers&) = delete;
    AudioDrivers& operator=(const AudioDrivers&) = delete;

    void terminate();

    std::unique_ptr<ZidadMutex> m_audioMutex;
    std::unique_ptr<ZazAudioIF> m_mainAudio;
    std::unique_ptr<AudioArbitrator> m_arbitrator;
    std::unique_ptr<AudioOutputControl> m_outputControl;
    std::unique_ptr<CallbackMonitor> m_monitor;
    std::unique_ptr<ZazAudioIF> m_adAudio;
    std::unique_ptr<DvbAudioPlayer> m_adPlayer;
    std::unique_ptr<DvbAudioPlayer> m_mainPlayer;
    std::unique_ptr<Mp2AudioPlayer> m_clipPlayer;
    std::unique_ptr<AudioIF> m_audioIF;
    std::unique_ptr<ZazSPDIF> m_spdif;
    bool m_monitorRunning;
};

#endif
