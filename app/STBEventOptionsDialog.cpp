#include "app/STBEventOptionsDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/HDAlternativesDialog.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ServiceEventList.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/stbeventoptionsdialog", false);

// The event's HD simulcasts; false when the query fails or finds none.
bool eventOptionsHdAlternatives(UIFramework& framework, const ServiceEvent* event, ServiceEventList& list) {
    IVRAControlInterface* control = framework.uiControlInterface();
    if (event == nullptr || control == nullptr) return false;
    return control->queryHdSimulcastAlternative(*event, list) && list.numberOfEvents() > 0;
}

}  // namespace

STBEventOptionsDialog::STBEventOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, int serviceIndex,
                                             const ServiceEvent* event, FilterServiceListView* view, SVGDialog* parent)
    : OptionsListDialog(framework, context, app), m_serviceIndex(serviceIndex), m_event(event), m_view(view), m_parent(parent) {}

STBEventOptionsDialog::~STBEventOptionsDialog() {}

void STBEventOptionsDialog::init() {
    OptionsListDialog::init();
    addButton(SELECT_CHANNEL, SELECT_CHANNEL_STRING);
    const bool hd = eventHasHDAlternatives();
    if (hd) addButton(HD_ALTERNATIVES, HD_ALTERNATIVES_STRING);
    addButton(EXIT, EXIT_STRING);
    UString name = m_view != nullptr && m_serviceIndex >= 0 && m_serviceIndex < m_view->size() ? m_view->serviceName(m_serviceIndex) : UString();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("opens on channel %d (%s) with %d buttons, %s\n", m_serviceIndex, name.isEmpty() ? "none" : name.charArray(),
                              numberOfButtons(), hd ? "HD alternatives" : "no HD alternatives"));
}

void STBEventOptionsDialog::handleResult(unsigned int result) {
    if (result == unsigned(SELECT_CHANNEL)) viewChannel();
    else if (result == unsigned(HD_ALTERNATIVES)) viewHDAlternatives(m_event);
    else endDialog(0);
}

bool STBEventOptionsDialog::eventHasHDAlternatives() const {
    ServiceEventList list;
    return eventOptionsHdAlternatives(m_framework, m_event, list);
}

AnyTunerManager* STBEventOptionsDialog::tuners() { return app().tunerManager(); }

AuthorisationMethod* STBEventOptionsDialog::pinEntry() { return app().pinEntry(); }

// A locked service asks the PIN (which may not be skipped); given or not, the guide closes and
// the banner shows the channel that plays.
void STBEventOptionsDialog::viewChannel() {
    AnyTunerManager* manager = tuners();
    bool selected = manager != nullptr && manager->selectServiceForDisplay(m_serviceIndex, true, true, m_view, pinEntry());
    trace_output(&s_tracer, 3, 1, 0, trace_string("channel %d %s\n", m_serviceIndex, selected ? "selected" : "not selected"));
    exitShowBanner();
}

void STBEventOptionsDialog::exitShowBanner() {
    if (m_parent != nullptr) m_parent->endDialog(0);
    m_framework.pushFrontMessage(new DialogNavigationMessage(0));
    endDialog(0);
}

void STBEventOptionsDialog::viewHDAlternatives(const ServiceEvent* event) {
    ServiceEventList list;
    if (eventOptionsHdAlternatives(m_framework, event, list)) {
        HDAlternativesDialog alternatives(m_framework, m_context, app(), app().preferences(), *event, list);
        const int result = alternatives.doModal();
        trace_output(&s_tracer, 3, 1, 0, trace_string("HD alternatives closed with %d\n", result));
        if (result == 1) exitShowBanner();
        return;
    }
    AutoMessagePrompt prompt(m_framework, m_context, NO_HD_STRING, AutoMessagePrompt::TIMED_MESSAGE, &app());
    prompt.doModal();
}
