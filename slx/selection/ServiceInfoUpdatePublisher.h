// ServiceInfoUpdatePublisher: tells its listeners (at most 16; the control task among them) what
// a decoder path now runs. Listeners are called under the publisher's lock and must not register
// or deregister from the call.
#ifndef SLX_SERVICEINFOUPDATEPUBLISHER_H
#define SLX_SERVICEINFOUPDATEPUBLISHER_H

#include "slx/selection/AnyServiceInfoUpdateListener.h"
#include "slx/selection/BoundedListenerList.h"

class ServiceInfoUpdatePublisher {
public:
    void registerListener(AnyServiceInfoUpdateListener& listener) { m_listeners.add(listener); }
    void deregisterListener(AnyServiceInfoUpdateListener& listener) { m_listeners.remove(listener); }
    void serviceInfoUpdate(int source, DecoderSet decoderSet, unsigned videoPid, unsigned videoStreamType, unsigned pcrPid,
                           const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles,
                           const MultiLanguageComponent& teletext) {
        m_listeners.forEach([&](AnyServiceInfoUpdateListener& l) {
            l.serviceInfoUpdate(source, decoderSet, videoPid, videoStreamType, pcrPid, audio, subtitles, teletext);
        });
    }

private:
    BoundedListenerList<AnyServiceInfoUpdateListener> m_listeners;
};

#endif
