#include "app/DemoAppChannelKeys.h"

#include "app/AppKeys.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/channelkeys", false);

}  // namespace

DemoAppChannelKeys::DemoAppChannelKeys(UIFramework& framework, AnyTunerManager& tuners, AuthorisationMethod* pin)
    : UIMessageTarget(framework), m_tuners(tuners), m_pin(pin) {
    enableTargetSlot();
}

DemoAppChannelKeys::~DemoAppChannelKeys() {
    stopTimer();
    clearTargetSlot();
}

bool DemoAppChannelKeys::onKey(ZAZ_keypressId key) {
    if (key == ZAZ_KEY_PROGRAM_UP || key == ZAZ_KEY_PROGRAM_DOWN) {
        cancelNumber();
        step(key == ZAZ_KEY_PROGRAM_UP);
        return true;
    }
    if (key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_ZERO + 9) {
        stopTimer();
        m_typed.push_back(char('0' + (key - ZAZ_KEY_ZERO)));
        trace_output(&s_tracer, 3, 1, 0, trace_string("number entry %d, %d digits\n", pendingNumber(), int(m_typed.size())));
        tell();
        if (m_typed.size() >= size_t(MAXIMUM_DIGITS)) {
            completeNumber();
        } else {
            m_timer = m_framework.setTimer(targetHandle(), NUMBER_TIMEOUT_MS, NUMBER_TIMER_ID);
        }
        return true;
    }
    if (key == AppKeys::PREVIOUS) {
        cancelNumber();
        selectPrevious();
        return true;
    }
    if (key == ZAZ_KEY_SELECT && !m_typed.empty()) {
        completeNumber();
        return true;
    }
    return false;
}

bool DemoAppChannelKeys::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UITimerMessage::MessageType || message.id() != NUMBER_TIMER_ID) return false;
    // A fired timer is gone: it is forgotten, not killed.
    if (static_cast<const UITimerMessage&>(message).timerHandle() == m_timer) m_timer = nullptr;
    completeNumber();
    return true;
}

bool DemoAppChannelKeys::completeNumber() {
    if (m_typed.empty()) return false;
    int number = pendingNumber();
    cancelNumber();
    return selectNumber(number);
}

void DemoAppChannelKeys::cancelNumber() {
    stopTimer();
    const bool open = !m_typed.empty();
    m_typed.clear();
    if (open) tell();
}

void DemoAppChannelKeys::tell() {
    if (m_listener) m_listener(m_typed);
}

void DemoAppChannelKeys::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

ServiceListView* DemoAppChannelKeys::currentView() {
    AppTuner* tuner = m_tuners.getTuner();
    return tuner != nullptr ? tuner->getCurrentView() : nullptr;
}

int DemoAppChannelKeys::currentService() const {
    return m_tuners.getLastRequestedService(m_tuners.getTunerForMainDisplayNavigation());
}

bool DemoAppChannelKeys::step(bool up) {
    ServiceListView* view = currentView();
    if (view == nullptr || view->isEmpty()) return false;
    int position = view->getViewIndex(currentService());
    int next = up ? view->getNextVisibleService(position) : view->getPreviousVisibleService(position);
    if (next < 0) return false;
    return change(next, view);
}

bool DemoAppChannelKeys::selectNumber(int number) {
    AppTuner* tuner = m_tuners.getTuner();
    if (tuner == nullptr) return false;
    DemoServiceList& list = *tuner->getUIServiceList();
    int service = list.findFromRsn(number);
    if (service < 0 || !list.queryServiceNumericSelection(service)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("no service of number %d to choose\n", number));
        return false;
    }
    return choose(service);
}

bool DemoAppChannelKeys::selectPrevious() {
    AppTuner* tuner = m_tuners.getTuner();
    const int previous = m_tuners.getPreviousService(m_tuners.getTunerForMainDisplayNavigation());
    if (tuner == nullptr || previous < 0 || previous >= tuner->getUIServiceList()->size() || previous == currentService()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("no previous service to go back to\n"));
        return false;
    }
    return choose(previous);
}

bool DemoAppChannelKeys::selectHandle(int handle) {
    AppTuner* tuner = m_tuners.getTuner();
    const int service = tuner != nullptr ? tuner->getUIServiceList()->findHandle(handle) : -1;
    if (service < 0) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("no service of handle %08x to choose\n", unsigned(handle)));
        return false;
    }
    return choose(service);
}

// A service of the list: at its place in the current view, else among all services.
bool DemoAppChannelKeys::choose(int service) {
    AppTuner* tuner = m_tuners.getTuner();
    ServiceListView* view = currentView();
    int position = view != nullptr ? view->getViewIndex(service) : -1;
    if (position < 0) {
        view = tuner != nullptr ? tuner->getAllServicesView() : nullptr;
        position = view != nullptr ? view->getViewIndex(service) : -1;
    }
    if (position < 0) return false;
    return change(position, view);
}

bool DemoAppChannelKeys::change(int viewIndex, ServiceListView* view) {
    const int before = currentService();
    if (m_changeListener) m_changeListener(false);
    bool changed = m_tuners.selectServiceForDisplay(viewIndex, true, false, view, m_pin);
    if (changed) view->setLastSelected(viewIndex);
    if (m_changeListener && currentService() != before) m_changeListener(true);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("service %d (%s) %s\n", view->serviceRsn(viewIndex), view->serviceName(viewIndex).charArray(),
                              changed ? "chosen" : "refused"));
    return changed;
}
