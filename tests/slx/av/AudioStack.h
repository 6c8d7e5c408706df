// The audio objects in the order the set-top makes them, over two recording decoders, for the
// tests of the audio interface and of its users: wire() joins them, English preferred (for audio
// description too when asked).
#ifndef TESTS_SLX_AV_AUDIOSTACK_H
#define TESTS_SLX_AV_AUDIOSTACK_H

#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioOutputControl.h"
#include "slx/av/AudioPreferences.h"
#include "slx/av/DvbAudioPlayer.h"
#include "slx/av/Mp2AudioPlayer.h"
#include "tests/slx/av/AudioTestSupport.h"
#include "utilities/ZidadMutex.h"

namespace audiotest {

struct AudioStack {
    AudioStack()
        : output(main),
          adPlayer(ad, arbitrator, output),
          mainPlayer(main, arbitrator, output),
          clipPlayer(main, mutex, arbitrator),
          audio(main, mutex, arbitrator, monitor, output, mainPlayer, clipPlayer) {}

    // False when the mutex or the output control does not initialise.
    bool wire(bool adLanguageChosen = true) {
        if (!mutex.initialise()) return false;
        output.attachADSupport(ad);
        if (!output.initialise()) return false;
        arbitrator.initialise(audio);
        mainPlayer.initialise(audio, audio, audio.getAudioStreams());
        clipPlayer.initialise(audio);
        adPlayer.initialise(audio, audio, audio.getAudioStreams());
        audio.attachADSupport(ad, adPlayer);
        Audio::Preferences english(LanguageCode("eng"));
        audio.setPreference(english);
        if (adLanguageChosen) audio.setADPreference(english);
        return true;
    }

    ZidadMutex mutex;
    RecordingDecoder main;
    RecordingDecoder ad;
    AudioArbitrator arbitrator;
    AudioOutputControl output;
    ManualMonitor monitor;
    DvbAudioPlayer adPlayer;
    DvbAudioPlayer mainPlayer;
    Mp2AudioPlayer clipPlayer;
    AudioIF audio;
};

}  // namespace audiotest

#endif
