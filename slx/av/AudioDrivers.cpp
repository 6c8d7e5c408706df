/*
 * Builds the audio objects, wires them to one another and takes them down again. Many of them hold
 * references to others, so creation goes from the things referred to towards the things that
 * refer, and terminate has to be read together with initialise. The monitor's thread starts last
 * and stops first, so that its call-backs meet a complete set of objects.
 */
#include "slx/av/AudioDrivers.h"

#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioOutputControl.h"
#include "slx/av/DvbAudioPlayer.h"
#include "slx/av/Mp2AudioPlayer.h"
#include "slx/av/ZazAudioIF.h"
#include "slx/av/ZazSPDIF.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/ZidadMutex.h"

namespace {

const char kMonitorName[] = "AudioMonitor";
enum { MONITOR_QUEUE = 16, MONITOR_STACK = 8192, MONITOR_PRIORITY = 1 };
enum : unsigned { MAIN_DECODER = 0, AD_DECODER = 1 };

}  // namespace

AudioDrivers::AudioDrivers() : m_monitorRunning(false) {}

AudioDrivers::~AudioDrivers() { terminate(); }

bool AudioDrivers::initialise() {
    // Comes first because the clip player and the AudioIF are built with a reference to it.
    m_audioMutex.reset(new ZidadMutex);
    if (!m_audioMutex->initialise()) return false;
    m_mainAudio.reset(new ZazAudioIF);
    m_arbitrator.reset(new AudioArbitrator);
    // A failure returns without cleaning up; what was made so far stays until the destructor runs
    // terminate, so an accessor can be non-null after a false answer.
    if (!m_mainAudio->initialise(MAIN_DECODER)) return false;

    m_outputControl.reset(new AudioOutputControl(*m_mainAudio));
    m_monitor.reset(new CallbackMonitor);

    m_adAudio.reset(new ZazAudioIF);
    if (!m_adAudio->initialise(AD_DECODER)) return false;
    m_outputControl->attachADSupport(*m_adAudio);
    m_adPlayer.reset(new DvbAudioPlayer(*m_adAudio, *m_arbitrator, *m_outputControl));

    m_mainPlayer.reset(new DvbAudioPlayer(*m_mainAudio, *m_arbitrator, *m_outputControl));
    m_clipPlayer.reset(new Mp2AudioPlayer(*m_mainAudio, *m_audioMutex, *m_arbitrator));

    if (!m_monitor->initialise(kMonitorName, MONITOR_QUEUE, MONITOR_STACK, MONITOR_PRIORITY)) return false;
    if (!m_outputControl->initialise()) return false;

    m_audioIF.reset(new AudioIF(*m_mainAudio, *m_audioMutex, *m_arbitrator, *m_monitor, *m_outputControl, *m_mainPlayer, *m_clipPlayer));

    m_spdif.reset(new ZazSPDIF);
    m_mainAudio->registerExtension(*m_spdif);
    m_audioIF->attachSPDIFOutputControl(m_spdif.get());

    // Has to wait for the AudioIF, which becomes the default player.
    m_arbitrator->initialise(*m_audioIF);

    m_mainPlayer->initialise(*m_audioIF, *m_audioIF, m_audioIF->getAudioStreams());
    m_clipPlayer->initialise(*m_audioIF);
    m_adPlayer->initialise(*m_audioIF, *m_audioIF, m_audioIF->getAudioStreams());

    m_audioIF->attachADSupport(*m_adAudio, *m_adPlayer);
    m_monitorRunning = m_monitor->run();
    return m_monitorRunning;
}

void AudioDrivers::terminate() {
    // Queued messages carry the AudioIF's address, so the thread must end before that object goes.
    // The flag keeps stop from being called on a monitor that never ran.
    if (m_monitor != nullptr && m_monitorRunning) m_monitor->stop();
    m_monitorRunning = false;
    m_audioIF.reset();
    m_mainPlayer.reset();
    m_adPlayer.reset();
    m_clipPlayer.reset();
    m_arbitrator.reset();
    m_outputControl.reset();
    m_mainAudio.reset();
    m_adAudio.reset();
    // Goes after the AudioIF, whose backlog was built on it.
    m_monitor.reset();
    // Outlives the main decoder, where it is registered as an extension.
    m_spdif.reset();
    m_audioMutex.reset();
}
