// VideoPrimer: one porting-layer video primer, a decoder kept decoding a service in the background
// that can take over the display at once. States: 0 not open, 1 idle, 2 priming, 3 decoding for
// the display. Every call runs under the primer's own mutex.
#ifndef SLX_AV_VIDEOPRIMER_H
#define SLX_AV_VIDEOPRIMER_H

#include "porting/media/zaz_video.h"
#include "utilities/ZidadMutex.h"

bool operator==(const ZAZ_VideoPrimeParameters& a, const ZAZ_VideoPrimeParameters& b);

class VideoPrimer {
public:
    enum State { NOT_OPEN = 0, IDLE = 1, PRIMING = 2, DECODING = 3 };

    VideoPrimer();
    // Stops a priming primer and closes it.
    ~VideoPrimer();

    bool initialise();
    bool start(const ZAZ_VideoPrimeParameters& parameters);
    void stop();
    // A negative answer of the porting layer stops the primer (false); zero leaves it idle (true);
    // a positive one gives the display to it (state 3, true).
    bool startDecoding();
    void notifyDecodingStopped();

    State state() const;
    ZAZ_VideoPrimeParameters parameters() const;

    static unsigned maximumNumberOfPrimers();

private:
    VideoPrimer(const VideoPrimer&) = delete;
    VideoPrimer& operator=(const VideoPrimer&) = delete;

    State m_state;
    ZAZ_VideoPrimerHandle m_handle;
    mutable ZidadMutex m_mutex;
    ZAZ_VideoPrimeParameters m_parameters;
};

#endif
