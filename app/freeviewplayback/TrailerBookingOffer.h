// FreeviewPlayback::TrailerBookingOffer: what the broadcast offers for trailer booking, as the
// application at live viewing knows it: the DVB service ids of the related content heard so far
// (the publisher gives again everything it holds when the offer starts listening), until trailer
// booking finishes (the publisher has dropped every item) and none is offered. The green key
// at live viewing opens the trailer bookings (RelatedContentDialog) of the watched service when
// some were heard for it; the offer stops listening while the dialog is up (the dialog listens
// itself) and listens again afterwards. UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_TRAILERBOOKINGOFFER_H
#define APP_FREEVIEWPLAYBACK_TRAILERBOOKINGOFFER_H

#include "ui_framework_src/UIMessageTarget.h"

#include <set>

class DemoApp;
class TunerManager;
class UIKeyPressMessage;

namespace FreeviewPlayback {

class TrailerBookingOffer : public UIMessageTarget {
public:
    enum : int { GREEN_KEY = 530 };

    explicit TrailerBookingOffer(UIFramework& framework);
    ~TrailerBookingOffer() override;

    void startListening();
    void stopListening();
    bool handleMessage(const UIAnyMessage& message) override;
    bool offers(int serviceId) const { return m_services.count(serviceId) != 0; }

    // Green at live viewing on a service with trailer bookings: the dialog runs; true when it
    // did.
    bool onLiveKey(DemoApp& app, TunerManager& tuners, const UIKeyPressMessage& key);

private:
    std::set<int> m_services;
    bool m_listening = false;
};

}  // namespace FreeviewPlayback

#endif
