/*
 * Collects the service ids named by trailer booking messages and lets the green key open the
 * dialog only for a service in that set. startListening registers with the framework's bridge,
 * handleMessage then fills the set until a finished message empties it, and onLiveKey looks the
 * watched service up in it. Around the modal dialog onLiveKey stops and restarts listening, so the
 * set is built anew after each visit.
 */
#include "app/freeviewplayback/TrailerBookingOffer.h"

#include "app/DemoApp.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/freeviewplayback/RelatedContentDialog.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/tables/RelatedContent.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITrailerBookingFinishedMessage.h"
#include "ui_framework_src/UITrailerBookingMessage.h"
#include "utilities/QuoltTracer.h"

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/trailerbookingoffer", false);

}  // namespace

TrailerBookingOffer::TrailerBookingOffer(UIFramework& framework) : UIMessageTarget(framework) { enableTargetSlot(); }

TrailerBookingOffer::~TrailerBookingOffer() {
    // Deregistering passes targetHandle(), so it has to come before the target slot is cleared.
    stopListening();
    clearTargetSlot();
}

void TrailerBookingOffer::startListening() {
    if (m_listening) return;
    UIFrameworkControlInterface* bridge = m_framework.uiFrameworkControlInterface();
    // Without a bridge m_listening stays false, so a later call tries again.
    if (bridge == nullptr) return;
    // The publisher gives again every item it holds: what was heard before (a finish missed while
    // the dialog listened in its place among it) is forgotten.
    m_services.clear();
    bridge->registerForTrailerBookingMessages(targetHandle());
    m_listening = true;
}

void TrailerBookingOffer::stopListening() {
    if (!m_listening) return;
    // m_services is left as it is here, so offers() keeps answering from what was heard until the
    // next start clears it.
    if (UIFrameworkControlInterface* bridge = m_framework.uiFrameworkControlInterface()) bridge->deregisterForTrailerBookingMessages(targetHandle());
    m_listening = false;
}

bool TrailerBookingOffer::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITrailerBookingFinishedMessage::MessageType) {
        // The broadcast's related content is gone: the publisher dropped every item, so nothing is
        // offered until trailers are heard again.
        if (!m_services.empty()) trace_output(&s_tracer, 3, 1, 0, trace_string("trailer booking finished: %d services no longer offered\n", int(m_services.size())));
        m_services.clear();
        return true;
    }
    if (message.type() != UITrailerBookingMessage::MessageType) return false;
    const int service = int(static_cast<const UITrailerBookingMessage&>(message).relatedContent().serviceId());
    // insert reports true only for a service not yet in the set, so several items of one service
    // are traced once.
    if (m_services.insert(service).second) trace_output(&s_tracer, 3, 1, 0, trace_string("trailer bookings offered on service 0x%x\n", unsigned(service)));
    return true;
}

bool TrailerBookingOffer::onLiveKey(DemoApp& app, TunerManager& tuners, const UIKeyPressMessage& key) {
    if (int(key.key()) != GREEN_KEY || tuners.isInPlayback() || app.svgContext() == nullptr || app.dvrHelper() == nullptr) return false;
    IVRAControlInterface* control = app.controlInterface();
    DemoServiceList& services = app.serviceList();
    const int current = app.preferences().getCurrentService();
    int serviceId = -1;
    // The index is checked against the list before handle() uses it, and offers() comes last
    // because serviceId is set by the query.
    if (control == nullptr || current < 0 || current >= services.size() || !control->queryServiceId(services.handle(current), serviceId) ||
        !offers(serviceId))
        return false;
    stopListening();
    int result;
    {
        // The inner block destroys the dialog before startListening registers this object again.
        RelatedContentDialog dialog(app.framework(), *app.svgContext(), serviceId, app, *app.dvrHelper(), tuners, app.preferences());
        result = dialog.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("trailer bookings closed with %d\n", result));
    startListening();
    return true;
}

}  // namespace FreeviewPlayback
