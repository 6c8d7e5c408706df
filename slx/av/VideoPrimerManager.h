// VideoPrimerManager: the video primers for fast channel change. It collects the streams that
// should be primed (registerVideos), gives them to primers with the least disturbance to what is
// already primed (start), and lets a primer that holds a stream take over the display when the
// middleware's video client starts that stream (startDecoding).
//
// Two mutexes: the registration mutex (registered sets) is always taken before the primer mutex
// (primers and the flag arrays). Each primer also serialises its own porting-layer calls.
#ifndef SLX_AV_VIDEOPRIMERMANAGER_H
#define SLX_AV_VIDEOPRIMERMANAGER_H

#include "porting/media/zaz_video.h"
#include "slx/av/VideoPrimer.h"
#include "utilities/ZidadMutex.h"

#include <memory>
#include <vector>

class VideoPrimerManager {
public:
    // What start does with primers of streams no longer wanted: 0 stop them (free for new
    // streams); 1 keep them priming until a new stream needs one and no idle primer is left; 2 keep
    // them priming and never take them.
    enum StoppingPolicy { STOP_UNWANTED = 0, REUSE_UNWANTED = 1, KEEP_UNWANTED = 2 };

    VideoPrimerManager();
    ~VideoPrimerManager();

    // count primers, at most the porting layer's maximum, opened one by one until one fails;
    // false when none opened.
    bool initialise(int count);
    // Appends up to the free places; the rest are dropped.
    void registerVideos(const ZAZ_VideoPrimeParameters* parameters, int count);
    void clearRegisteredVideos();
    // Starts the registered sets; the number of primers priming a wanted stream.
    int start(StoppingPolicy policy);
    int start(const ZAZ_VideoPrimeParameters* wanted, int count, StoppingPolicy policy);
    void stopAll();
    bool query(const ZAZ_VideoPrimeParameters& parameters);
    // The first primer priming these parameters takes over the display; false when none holds them
    // or the take-over failed.
    bool startDecoding(const ZAZ_VideoPrimeParameters& parameters);
    void notifyDecodingStopped();
    void releaseResources();

    int numberOfPrimers();
    // The state of primer i (for tests and diagnostics).
    VideoPrimer::State primerState(int i);
    ZAZ_VideoPrimeParameters primerParameters(int i);

private:
    VideoPrimerManager(const VideoPrimerManager&) = delete;
    VideoPrimerManager& operator=(const VideoPrimerManager&) = delete;

    int startLocked(const ZAZ_VideoPrimeParameters* wanted, int count, StoppingPolicy policy);

    std::vector<std::unique_ptr<VideoPrimer>> m_primers;
    VideoPrimer* m_decodingPrimer;
    std::vector<ZAZ_VideoPrimeParameters> m_registered;
    std::vector<unsigned char> m_matched;
    std::vector<unsigned char> m_reusable;
    ZidadMutex m_primerMutex;
    ZidadMutex m_registrationMutex;
};

#endif
