// ServiceInfoUpdatePublisher: tells its listeners (at most 16; the control task among them) what
// a decoder path now runs. Listeners are called under the publisher's lock and must not register
// or deregister from the call.
#ifndef SLX_SERVICEINFOUPDATEPUBLISHER_H
#define SLX_SERVICEINFOUPDATEPUBLISHER_H

#include "slx/selection/AnyServiceInfoUpdateListener.h"

#include <mutex>
#include <vector>

class ServiceInfoUpdatePublisher {
public:
    void registerListener(AnyServiceInfoUpdateListener& listener);
    void deregisterListener(AnyServiceInfoUpdateListener& listener);
    void serviceInfoUpdate(int source, DecoderSet decoderSet, unsigned videoPid, unsigned videoStreamType, unsigned pcrPid,
                           const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles,
                           const MultiLanguageComponent& teletext);

private:
    std::mutex m_mutex;
    std::vector<AnyServiceInfoUpdateListener*> m_listeners;
};

#endif
