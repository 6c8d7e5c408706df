/*
 * Routes navigation codes to the timers list and the recommendations, and leaves the rest to
 * DvrDialogNavigator. A message first passes the check that the DVR runs, then the timers codes
 * are taken directly, since they also need a working drive. The dialogs are modal, so a handler
 * returns only after the viewer has closed its dialog. The paths leave a short text in m_outcome
 * that tells how the last message ended.
 */
#include "app/freeviewplayback/FreeviewPlaybackDialogNavigator.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/DvrHelper.h"
#include "app/PleaseWaitDialog.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/freeviewplayback/FreeviewPlaybackRecommendationsDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackTimersDialog.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

#include <memory>

namespace {

QuoltTracer s_tracer("app/freeviewplayback/freeviewplaybackdialognavigator", false);

}  // namespace

// The application, helper and tuners are kept as references and must outlive the navigator. The
// handlers capture this, so they are good only as long as the object itself.
FreeviewPlaybackDialogNavigator::FreeviewPlaybackDialogNavigator(UserPreferences& preferences, PinRequest askPin, DemoApp& app, DvrHelper& helper,
                                                                 TunerManager& tuners)
    : DvrDialogNavigator(preferences, std::move(askPin), app, helper, tuners, {NAVIGATE_RECOMMENDATIONS}), m_fpApp(app), m_fpHelper(helper),
      m_fpTuners(tuners) {
    registerHandler(NAVIGATE_TIMERS_FROM_MENU, [this] { doNavigateRecordListFromMenu(); });
    registerHandler(NAVIGATE_RECOMMENDATIONS, [this] { doNavigateRecommendations(); });
}

bool FreeviewPlaybackDialogNavigator::handleNavigationMessage(const DialogNavigationMessage& message) {
    const int code = message.navigationCode();
    if (!m_fpApp.isDvrRunning()) {
        m_outcome = "consumed";
        trace_output(&s_tracer, 3, 1, 0, trace_string("code %d taken: the DVR is not running\n", code));
        return true;
    }
    if (code == NAVIGATE_TIMERS_LIST || code == NAVIGATE_TIMERS_FROM_MENU) {
        timersOrRefusal(code == NAVIGATE_TIMERS_FROM_MENU);
        return true;
    }
    // Set before the base runs, so that a handler it calls, such as doNavigateRecommendations(),
    // can put its own outcome in place of this one.
    m_outcome = "passed on";
    return DvrDialogNavigator::handleNavigationMessage(message);
}

void FreeviewPlaybackDialogNavigator::timersOrRefusal(bool fromMenu) {
    // A DVR that is running can still have a failed drive, hence this second check after the one
    // in handleNavigationMessage().
    if (!isDvrReady()) {
        m_outcome = "drive failed";
        trace_output(&s_tracer, 3, 1, 0, trace_string("no timers list: the drive failed\n"));
        showDriveFailure();
        return;
    }
    if (fromMenu) doNavigateRecordListFromMenu();
    else doNavigateRecordList();
}

void FreeviewPlaybackDialogNavigator::doNavigateRecordList() {
    if (m_fpApp.serviceList().size() == 0) {
        m_outcome = "no channels";
        trace_output(&s_tracer, 3, 1, 0, trace_string("no timers list: no channels\n"));
        // The outcome and the trace are already set; only the prompt needs the SVG context.
        if (m_fpApp.svgContext() == nullptr) return;
        AutoMessagePrompt prompt(m_fpApp.framework(), *m_fpApp.svgContext(), NO_CHANNELS_STRING, AutoMessagePrompt::OK_MESSAGE, &m_fpApp);
        prompt.doModal();
        return;
    }
    if (m_fpApp.svgContext() == nullptr) return;
    UIFramework& framework = m_fpApp.framework();
    // Declared outside the block because it outlives the timers dialog, which is destroyed before
    // the front panel and the banner are dealt with.
    int result;
    {
        std::unique_ptr<PleaseWaitDialog> wait(new PleaseWaitDialog(framework, *m_fpApp.svgContext()));
        // Paints the wait dialog now, as the constructor of the timers dialog runs before any
        // message loop could draw it.
        framework.updateDisplay();
        FreeviewPlayback::TimersDialog timers(framework, *m_fpApp.svgContext(), m_fpApp, m_fpHelper, m_fpTuners, m_fpApp.preferences());
        m_fpApp.setListBoxState(true);
        // The wait dialog must be gone before doModal(), or it would stay up for as long as the
        // timers list is open.
        wait.reset();
        result = timers.doModal();
        m_fpApp.setListBoxState(false);
    }
    m_outcome = result == 1 ? "timers to live" : "timers";
    m_fpApp.showServiceOnFrontPanel(m_fpApp.preferences().getCurrentService());
    trace_output(&s_tracer, 3, 1, 0, trace_string("timers list closed with %d\n", result));
    if (result == 1) framework.pushFrontMessage(new DialogNavigationMessage(NAVIGATE_CHANNEL_BANNER));
}

void FreeviewPlaybackDialogNavigator::doNavigateRecommendations() {
    IVRAControlInterface* control = m_fpApp.controlInterface();
    DemoServiceList& services = m_fpApp.serviceList();
    const int current = m_fpApp.preferences().getCurrentService();
    ServiceEvent present, following;
    std::unique_ptr<ServiceEventList> events;
    // Each test guards the next: the index is checked against the list before handle() uses it,
    // and present is read only after queryNowNext() has filled it. Any failure leaves events null,
    // so all of them end in the one message below. The returned list is owned here.
    if (control != nullptr && current >= 0 && current < services.size() && control->queryNowNext(services.handle(current), present, following))
        events.reset(control->getRecommendations(&present));
    if (events == nullptr) {
        m_outcome = "no recommendations";
        trace_output(&s_tracer, 3, 1, 0, trace_string("no recommendations for the present event\n"));
        // The viewer asked: the receiver says there is nothing to list rather than doing nothing.
        if (m_fpApp.svgContext() == nullptr) return;
        AutoMessagePrompt prompt(m_fpApp.framework(), *m_fpApp.svgContext(), NO_INFORMATION_STRING, AutoMessagePrompt::TIMED_MESSAGE, &m_fpApp);
        prompt.doModal();
        return;
    }
    m_outcome = "recommendations";
    // The dialog only borrows the list; it stays alive because the call returns after the dialog
    // has closed.
    showRecommendations(m_fpApp, *events);
}

void FreeviewPlaybackDialogNavigator::showRecommendations(DemoApp& app, ServiceEventList& events) {
    if (app.svgContext() == nullptr) return;
    FreeviewPlayback::RecommendationsDialog dialog(app.framework(), *app.svgContext(), app, app.preferences(), &events);
    AnyDvrHelper* helper = app.dvrHelper();
    // The dialog gets a helper only while the record key is enabled; otherwise it runs without
    // one.
    if (helper != nullptr && helper->isRecordKeyEnabled()) dialog.setDvrHelper(helper);
    dialog.doModal();
}
