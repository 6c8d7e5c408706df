// The recording profile's half-screen list (HalfScreenListDialog, in the alternatives list's
// layouts) run modally on the application screen with keys at the simulated remote: moving and
// wrapping at both ends, paging with a short last page, a list shorter than a page, the keys
// that work inside (volume, mute, red, previous) and those that leave: menu and exit with the
// dialog's result, the guide, timers, play-list and power keys with 0, the live video hidden and
// the key acting again on what runs below.
#include "app/AppKeys.h"
#include "app/DemoApp.h"
#include "app/UserPreferences.h"
#include "app/freeviewplayback/HalfScreenListDialog.h"
#include "slx/av/SolvaneClient.h"
#include "svg_widgets_src/SVGButton.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/RecordingsScreensSupport.h"
#include "tests/support/IdleTunerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

const int kResult = 7;

// A list of `count` entries named by their index; the dialog ends with kResult unless a key says
// otherwise.
class CountedList : public HalfScreenListDialog {
public:
    CountedList(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, AnyTunerManager& tuners,
                UserPreferences& preferences, int count)
        : HalfScreenListDialog(framework, context, app, helper, tuners, preferences, true), m_count(count) {
        setNormalSVGName(275);
        setSynopsisSVGName(276);
        setPlainRowTexts(true);
    }
    ~CountedList() override {
        if (isCreated()) destroy();
    }
    void init() override {
        HalfScreenListDialog::init();
        setSelectedPageIndex(0);
        refreshContents(false);
        setDialogResult(kResult);
    }
    bool isValidId(int id) const override { return id >= 0 && id < m_count; }
    int invalidId() const override { return -1; }
    int listSize() const override { return m_count; }
    int getRecordingIdFromId(int) const override { return 0; }
    bool entryIsBeingRecorded(int) const override { return false; }
    bool entryIsProtected(int) const override { return false; }
    int entryIsPlaybackProtected(int) const override { return 0; }
    bool newFlagShown(int) const override { return false; }
    bool taggedFlagShown(int) const override { return false; }
    bool removeEntry(int, int&) override { return false; }
    void onRefreshContents(bool fromBase, bool) override {
        if (!fromBase) return;
        clearPage();
        for (int row = 0; row < pageSize() && pageTopIndex() + row < m_count; ++row) {
            const int index = pageTopIndex() + row;
            setListItemData(row, index, true, UString(("Entry " + std::to_string(index)).c_str()), UString(""), false);
        }
    }
    bool getSynopsis(int, UString&, UString&) const override { return false; }
    void refreshSpaceUsage() override {}
    bool bookedFlagShown(int) const override { return false; }
    const std::vector<SVGButton*>& rows() const { return m_rows; }

private:
    int m_count;
};

class HalfScreenListKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.started);
        preferences.reset(new UserPreferences(*run.screen.facade));
    }
    std::unique_ptr<CountedList> list(int count) {
        std::unique_ptr<CountedList> made;
        run.run([&] { made.reset(new CountedList(run.ui(), *run.context, app, helper, tuners, *preferences, count)); });
        return made;
    }
    // How often the main decoder's video was hidden.
    size_t hidden() {
        return size_t(std::count_if(run.screen.video.calls.begin(), run.screen.video.calls.end(),
                                    [](const std::string& call) { return call.compare(0, 4, "hide") == 0; }));
    }
    // The page size of the layout.
    int pageSizeOf() {
        std::unique_ptr<CountedList> probe = list(1);
        appscreen::AppModalRun m(run, [&] { return probe->doModal(); }, [&] { return probe->isRunning(); });
        int size = 0;
        if (m.opened) run.run([&] { size = probe->pageSize(); });
        m.key(AppKeys::EXIT);
        m.end();
        run.run([&] { probe.reset(); });
        return size;
    }

    // The control task drives the screen's recording video through the middleware's client.
    std::unique_ptr<SolvaneClient> videoClient;
    AppScreenRun run{[this](uionosd::UIOnOsdPlane& screen) {
        videoClient.reset(new SolvaneClient(screen.videoManager, nullptr));
        screen.videoClient = videoClient.get();
    }};
    std::unique_ptr<UserPreferences> preferences;
    DemoApp app;
    recordingsscreens::BookingsAnsweredNo helper;
    IdleTunerManager tuners;
};

}  // namespace

// Up, down and the page keys over lists of a page, shorter than a page and of two pages and two
// entries: the page top and row after the keys, the rows below the last entry hidden.
TEST_F(HalfScreenListKeys, MovingWrappingAndPaging) {
    const int p = pageSizeOf();
    ASSERT_GE(p, 4) << "the cases need a page of four rows or more";
    const int up = AppKeys::UP, down = AppKeys::DOWN, left = 524, right = 525, nextPage = 547, previousPage = 548;
    auto times = [](int key, int n) { return std::vector<int>(size_t(n), key); };
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const int n = 2 * p + 2;
    struct Case {
        std::string what;
        int count;
        std::vector<int> keys;
        int top;
        int row;
    };
    const std::vector<Case> cases = {
        {"a full page: the next page key selects the last row", p, {nextPage}, 0, p - 1},
        {"a full page: down on the last row wraps to the first", p, join(times(down, p - 1), {down}), 0, 0},
        {"a full page: up on the first wraps to the last", p, {up}, 0, p - 1},
        {"left and right move as up and down", p, {right, right, left}, 0, 1},
        {"three entries: down from the last wraps to the first", 3, {down, down, down}, 0, 0},
        {"three entries: the next page key selects the last", 3, {nextPage}, 0, 2},
        {"three entries: the previous page key selects the first", 3, {down, previousPage}, 0, 0},
        {"three entries: up from the first wraps to the last", 3, {up}, 0, 2},
        {"a page on, down on the last row scrolls by one", n, join(join({nextPage}, times(down, p - 1)), {down}), p + 1, p - 1},
        {"at the end, down wraps to the first entry", n, join(join({nextPage}, times(down, p - 1)), {down, down, down}), 0, 0},
        {"the next page past a full page ends on a full last page", n, {nextPage, nextPage}, n - p, p - 1},
        {"the previous page goes back a page, the row kept", n, {nextPage, nextPage, previousPage}, n - 2 * p, p - 1},
        {"the previous page below the first goes to the first entry", n, {nextPage, nextPage, previousPage, previousPage}, 0, 0},
        {"up on the first row of a later page scrolls by one", n, {nextPage, up}, p - 1, 0},
        {"up from the first entry wraps to the last, on a full page", n, {up}, n - p, p - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CountedList> made = list(c.count);
        CountedList& dialog = *made;
        appscreen::AppModalRun m(run, [&] { return dialog.doModal(); }, [&] { return dialog.isRunning(); });
        ASSERT_TRUE(m.opened);
        for (int k : c.keys) m.key(k);
        m.settle();
        run.run([&] {
            EXPECT_EQ(c.top, dialog.pageTopIndex());
            EXPECT_EQ(c.row, dialog.getSelectedPageIndex());
            EXPECT_EQ(c.top + c.row, dialog.getSelectedId());
            for (int r = 0; r < p; ++r) {
                const bool filled = c.top + r < c.count;
                EXPECT_EQ(filled, dialog.rows()[size_t(r)]->isVisible()) << "row " << r;
                EXPECT_EQ(filled ? c.top + r : -1, dialog.getPageId(r)) << "row " << r;
            }
            EXPECT_TRUE(dialog.rows()[size_t(c.row)]->gotFocus());
        });
        EXPECT_FALSE(m.ended());
        m.key(AppKeys::EXIT);
        EXPECT_EQ(kResult, m.end());
        run.run([&] { made.reset(); });
    }
}

// Volume and mute work inside the list; red and "previous" do nothing; the guide, timers,
// play-list and power keys leave with 0 and reach what runs below; menu and exit leave with the
// dialog's result.
TEST_F(HalfScreenListKeys, KeysThatWorkInsideAndKeysThatLeave) {
    {
        std::unique_ptr<CountedList> made = list(4);
        CountedList& dialog = *made;
        appscreen::AppModalRun m(run, [&] { return dialog.doModal(); }, [&] { return dialog.isRunning(); });
        ASSERT_TRUE(m.opened);
        unsigned volume = 0;
        bool muted = false;
        run.run([&] {
            if (preferences->getVolume() == 0) preferences->increaseVolume();
            volume = preferences->getVolume();
            muted = preferences->isMuted();
        });
        m.key(AppKeys::VOLUME_DOWN);
        m.settle();
        run.run([&] { EXPECT_LT(preferences->getVolume(), volume); });
        m.key(AppKeys::VOLUME_UP);
        m.key(AppKeys::MUTE);
        m.key(AppKeys::RED);
        m.key(AppKeys::PREVIOUS);
        m.key(AppKeys::DOWN);
        m.settle();
        EXPECT_FALSE(m.ended()) << "a key that works inside left the list";
        run.run([&] {
            EXPECT_EQ(volume, preferences->getVolume());
            EXPECT_NE(muted, preferences->isMuted());
            EXPECT_EQ(1, dialog.getSelectedIndex());
        });
        EXPECT_FALSE(m.appSawKey(AppKeys::VOLUME_UP));
        EXPECT_FALSE(m.appSawKey(AppKeys::PREVIOUS));
        m.key(AppKeys::MUTE);
        m.key(AppKeys::EXIT);
        EXPECT_EQ(kResult, m.end());
        run.run([&] { made.reset(); });
    }
    struct Leave {
        const char* what;
        int key;
        int result;
        bool relayed;
    } const leaves[] = {
        {"guide", AppKeys::EPG, 0, true},         {"interactive guide", AppKeys::MHEG_EPG, 0, true}, {"timers", AppKeys::TIMERS, 0, true},
        {"play list", AppKeys::PLAYLIST, 0, true}, {"power", AppKeys::POWER, 0, true},            {"menu", AppKeys::MENU, kResult, false},
        {"exit", AppKeys::EXIT, kResult, false},
    };
    for (const Leave& l : leaves) {
        SCOPED_TRACE(l.what);
        std::unique_ptr<CountedList> made = list(4);
        CountedList& dialog = *made;
        appscreen::AppModalRun m(run, [&] { return dialog.doModal(); }, [&] { return dialog.isRunning(); });
        ASSERT_TRUE(m.opened);
        size_t before = 0;
        run.run([&] { before = hidden(); });
        m.key(l.key);
        EXPECT_EQ(l.result, m.end());
        EXPECT_EQ(l.relayed, m.appSawKey(l.key));
        // A key that leaves for another screen takes the live video beside the list away first.
        run.run([&] { EXPECT_EQ(l.relayed ? before + 1 : before, hidden()); });
        run.run([&] { made.reset(); });
    }
}
