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

namespace {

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
    if (eventHasHDAlternatives()) addButton(HD_ALTERNATIVES, HD_ALTERNATIVES_STRING);
    addButton(EXIT, EXIT_STRING);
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

void STBEventOptionsDialog::viewChannel() {
    AnyTunerManager* tuners = app().tunerManager();
    if (tuners != nullptr) tuners->selectServiceForDisplay(m_serviceIndex, true, true, m_view, nullptr);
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
        if (alternatives.doModal() == 1) exitShowBanner();
        return;
    }
    AutoMessagePrompt prompt(m_framework, m_context, NO_HD_STRING, AutoMessagePrompt::TIMED_MESSAGE, &app());
    prompt.doModal();
}
