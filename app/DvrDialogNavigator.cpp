/*
 * Turns navigation codes into recording screens: the constructor registers a handler per code, and
 * the base navigator holds the table. The screen handlers build a dialog on the stack and run it
 * modally. Where a screen's result matters, it is read after the dialog is destroyed and decides
 * what opens next. Formatting and archive play-out go straight to the DVR helper instead. Without
 * an SVG context the screen handlers open nothing.
 */
#include "app/DvrDialogNavigator.h"

#include "app/AutoMessagePrompt.h"
#include "app/BookmarkDialogs.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/DvrConfigurationDialog.h"
#include "app/DvrHelper.h"
#include "app/PlayListDialog.h"
#include "app/PlaybackBanner.h"
#include "app/RecordListDialog.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/StartupLog.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

#include <vector>

namespace {

QuoltTracer s_tracer("app/dvrdialognavigator", false);

// Appends the playback banner's code to the caller's, so an empty list still gives the base one
// code and a list of two gives three. Duplicates are kept.
std::vector<int> withPlaybackBanner(std::initializer_list<int> codes) {
    std::vector<int> all(codes);
    all.push_back(NAVIGATE_PLAYBACK_BANNER);
    return all;
}

}  // namespace

// Static, so a banner opened by one navigator blocks those of the others. It is a plain bool with
// no lock, which relies on the UI thread being the sole user.
bool DvrDialogNavigator::s_bannerShown = false;

DvrDialogNavigator::DvrDialogNavigator(UserPreferences& preferences, PinRequest askPin, DemoApp& app, DvrHelper& helper, TunerManager& tuners)
    : DvrDialogNavigator(preferences, std::move(askPin), app, helper, tuners, {}) {}

DvrDialogNavigator::DvrDialogNavigator(UserPreferences& preferences, PinRequest askPin, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                       std::initializer_list<int> builtCodes)
    : DialogNavigator(preferences, std::move(askPin), withPlaybackBanner(builtCodes)), m_app(app), m_helper(helper), m_tuners(tuners) {
    // The handlers capture this, so they must not run after the navigator is destroyed.
    registerHandler(NAVIGATE_PLAYBACK_BANNER, [this] { doNavigatePlaybackBanner(true); });
    registerHandler(NAVIGATE_PLAYBACK_BANNER_HELD, [this] { doNavigatePlaybackBanner(false); });
    registerHandler(NAVIGATE_FORMAT_DISK, [this] { m_helper.doFormatDisk(); });
    registerHandler(NAVIGATE_PLAY_LIST, [this] { doNavigatePlayList(); });
    registerHandler(NAVIGATE_CHAPTER_MENU, [this] { doNavigateChapterMenu(); });
    registerHandler(NAVIGATE_ARCHIVE, [this] {
        // The result is only traced; no screen follows from it here.
        const int result = m_helper.startArchive();
        trace_output(&s_tracer, 3, 1, 0, trace_string("archive play-out gave %d\n", result));
    });
    // The call is virtual and made when the code arrives, so a derived navigator's override is the
    // one that runs.
    registerHandler(NAVIGATE_TIMERS_LIST, [this] { doNavigateRecordList(); });
    registerHandler(NAVIGATE_DVR_CONFIGURATION, [this] { doNavigateDvrConfiguration(); });
}

DvrDialogNavigator::~DvrDialogNavigator() {}

// Asks the interfaces afresh on each call. A missing control interface, a missing DVR interface or
// a nonzero module status all count as not ready.
bool DvrDialogNavigator::isDvrReady() const {
    IVRAControlInterface* control = m_app.controlInterface();
    IVRADvrInterface* dvr = control != nullptr ? control->dvr() : nullptr;
    return dvr != nullptr && dvr->getDvrModuleStatus() == 0;
}

void DvrDialogNavigator::showDriveFailure() {
    if (m_app.svgContext() == nullptr) return;
    AutoMessagePrompt prompt(m_app.framework(), *m_app.svgContext(), DRIVE_FAILED_STRING, AutoMessagePrompt::TIMED_MESSAGE, &m_app);
    prompt.doModal();
}

// The shown banner is tested first, so its reason wins when the guide is open too. The texts are
// literals that the caller must not free.
const char* DvrDialogNavigator::bannerRefusal(const DemoApp& app) {
    if (s_bannerShown) return "one is shown";
    if (app.isInGuide()) return "the guide is open";
    return nullptr;
}

void DvrDialogNavigator::doNavigatePlaybackBanner(bool autoDismissal) {
    if (const char* refusal = bannerRefusal(m_app)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("no playback banner: %s\n", refusal));
        return;
    }
    if (m_app.svgContext() == nullptr) return;
    // Set only after both early returns, so a refused request leaves the flag as it was. The inner
    // block destroys the banner before the flag is cleared, so a request arriving while it runs or
    // closes is refused.
    s_bannerShown = true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("playback banner opens (%s)\n", autoDismissal ? "closing by itself" : "held"));
    {
        PlaybackBanner banner(m_app.framework(), *m_app.svgContext(), m_app, m_helper, m_tuners, autoDismissal);
        banner.doModal();
    }
    s_bannerShown = false;
    trace_output(&s_tracer, 3, 1, 0, trace_string("playback banner closed\n"));
}

void DvrDialogNavigator::doNavigateChapterMenu() {
    if (m_app.svgContext() == nullptr) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("chapter menu opens\n"));
    BookmarkMenu menu(m_app.framework(), *m_app.svgContext(), m_app, m_helper, m_tuners);
    menu.doMenu();
}

void DvrDialogNavigator::doNavigatePlayList() {
    if (!isDvrReady()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("the recordings library needs a ready drive\n"));
        showDriveFailure();
        return;
    }
    if (m_app.svgContext() == nullptr) return;
    UIFramework& framework = m_app.framework();
    // Allocated on the heap because its life overlaps the library's without nesting: it is shown
    // before the library is constructed and deleted before the library runs.
    AutoMessagePrompt* loading = new AutoMessagePrompt(framework, *m_app.svgContext(), LOADING_LIBRARY_STRING, AutoMessagePrompt::PLAIN_MESSAGE, &m_app);
    loading->setWidth(LOADING_PROMPT_WIDTH);
    if (loading->create()) loading->init();
    // Draws the prompt now, since the library's constructor occupies this thread next.
    framework.updateDisplay();
    int result;
    {
        PlayListDialog library(framework, *m_app.svgContext(), m_app, m_helper, m_tuners, m_app.preferences());
        // Stays on while the library runs and is cleared once the library has been destroyed.
        m_app.setListBoxState(true);
        if (loading->isCreated()) loading->destroy();
        delete loading;
        result = library.doModal();
    }
    m_app.setListBoxState(false);
    m_app.showServiceOnFrontPanel(m_app.preferences().getCurrentService());
    trace_output(&s_tracer, 3, 1, 0, trace_string("recordings library closed with %d\n", result));
    // Result 1 queues the channel banner and resets the archive. Result 3 leaves the archive as it
    // is, and any other value, such as -2, resets it without a banner.
    if (result == LIBRARY_TO_LIVE) {
        framework.pushFrontMessage(new DialogNavigationMessage(NAVIGATE_CHANNEL_BANNER));
        m_helper.resetRecordingArchive();
    } else if (result != LIBRARY_TO_ARCHIVE) {
        m_helper.resetRecordingArchive();
    }
}

void DvrDialogNavigator::doNavigateRecordList() {
    if (m_app.svgContext() == nullptr) return;
    UIFramework& framework = m_app.framework();
    int result;
    {
        RecordListDialog timers(framework, *m_app.svgContext(), m_app, m_helper, m_tuners, m_app.preferences());
        result = timers.doModal();
    }
    // Runs whatever the result, once the dialog is gone; the channel banner follows only for the
    // live result.
    m_app.showServiceOnFrontPanel(m_app.preferences().getCurrentService());
    trace_output(&s_tracer, 3, 1, 0, trace_string("timers list closed with %d\n", result));
    if (result == RecordListDialog::RESULT_LIVE) framework.pushFrontMessage(new DialogNavigationMessage(NAVIGATE_CHANNEL_BANNER));
}

void DvrDialogNavigator::doNavigateDvrConfiguration() {
    if (m_app.svgContext() == nullptr) return;
    int result;
    {
        DvrConfigurationDialog settings(m_app.framework(), *m_app.svgContext(), m_app, m_helper);
        result = settings.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("recording settings closed with %d\n", result));
    // The dialog is already destroyed, so the next screen does not open on top of it. For example,
    // -2 opens the main menu, -3 the settings menu, and 1 queues the channel banner.
    if (result == DvrConfigurationDialog::RESULT_MAIN_MENU) m_app.navigate(NAVIGATE_MAIN_MENU);
    else if (result == DvrConfigurationDialog::RESULT_SETTINGS_MENU) m_app.navigate(NAVIGATE_SETTINGS_MENU);
    else m_app.framework().pushFrontMessage(new DialogNavigationMessage(NAVIGATE_CHANNEL_BANNER));
}
