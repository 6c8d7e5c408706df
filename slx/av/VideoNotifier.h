// VideoNotifier: the observers of a video interface: four video-event observers (a fifth is not
// attached), one DFC observer and one external-video observer. A scaling event equal to the last
// one sent is not sent again. Called under the video interface's mutex.
#ifndef SLX_AV_VIDEONOTIFIER_H
#define SLX_AV_VIDEONOTIFIER_H

#include "slx/av/AnyVideoIFEventsObserver.h"
#include "slx/av/VideoWindowPair.h"

class AnyDFCObserver;
class AnyExternalVideoEventsObserver;

class VideoNotifier {
public:
    enum { SLOTS = 4 };

    VideoNotifier();

    void attach(AnyVideoIFEventsObserver& observer);
    void detach(AnyVideoIFEventsObserver& observer);
    void attach(AnyDFCObserver& observer);
    void detach(AnyDFCObserver& observer);
    void attach(AnyExternalVideoEventsObserver& observer);
    void detach(AnyExternalVideoEventsObserver& observer);

    void videoDecodeStartedEvent(ZAZ_VideoAspectRatio ratio);
    void videoScalingEvent(bool fullScreen, const VideoWindowPair& displayWindows);
    void videoShowingEvent(bool showing);
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio ratio, ZAZ_VideoAFD afd);
    void videoDecodingErrorEvent();
    void videoDecodingRestartedEvent();
    void videoDecodingStoppedEvent();
    void dfcChangedEvent(DecoderFormatConversion dfc, bool fullScreen);
    void outputAspectRatioChangedEvent(bool fourByThree);

private:
    template <typename F>
    void each(F f) {
        for (AnyVideoIFEventsObserver* o : m_observers) {
            if (o != nullptr) f(*o);
        }
    }

    AnyVideoIFEventsObserver* m_observers[SLOTS];
    AnyDFCObserver* m_dfcObserver;
    AnyExternalVideoEventsObserver* m_externalObserver;
    bool m_lastFullScreen;
    VideoWindowPair m_lastDisplayWindows;
};

#endif
