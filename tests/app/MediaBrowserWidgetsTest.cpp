// The media browser's file list and rename box drawn on the application screen: the list's rows
// over a folder navigator on a stand-in DLNA server (icons by entry kind, file numbers, the looks
// of the playing row and of a file that cannot be played, focused or not), and the rename box
// driven with the remote's keys. The screens are saved and read with PIL (check_screen.py).
#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/EditFileNameDialog.h"
#include "app/mediabrowser/FileTypeSupportChecker.h"
#include "app/mediabrowser/FilesListBox.h"
#include "app/mediabrowser/FilesListBoxRow.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "app/mediabrowser/MBNavigatingDialog.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/LetterEntryRun.h"
#include "tests/app/mediabrowser/StandInDlnaStack.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIDlnaBrowseMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

const int kRed = 529, kMenu = 557;

// A stand-in server's folder of every kind, entered through the navigator: "../", a folder, a
// picture, two songs, a film and a file the browser cannot play.
struct ServerFolder {
    ServerFolder() {
        using namespace standindlna;
        IVRADlnaMediaObjectPtr music = object("Music", CONTAINER, &stack);
        for (const IVRADlnaMediaObjectPtr& o : {object("b song", AUDIO), object("A song", AUDIO), object("cover", IMAGE), object("clip", VIDEO),
                                                 object("playlist", OTHER), object("Rock", CONTAINER, &stack)})
            static_cast<Object*>(music.get())->children.push_back(o);
        Server* server = new Server("Zed server");
        server->root.push_back(music);
        stack.addServer(server);
        navigator.reset(new MBFolderNavigator(UString("Harddisk"), UString("USB Drive %d"), UString("../"), false, -1, false,
                                              new FileTypeSupportChecker(player), nullptr, 1, nullptr, nullptr, &stack));
        navigator->navigateToRoot();
        entered = navigator->navigateIntoFolderLike(0) && navigator->navigateIntoFolderLike(1);
    }
    standindlna::Stack stack;
    UIFramework framework;
    AVMediaPlayer player{framework};
    std::unique_ptr<MBFolderNavigator> navigator;
    bool entered = false;
};

// The screen rectangle of a list row's name ("text1" of the row items), from the list's top left.
const int kListLeft = 100, kListTop = 80;

}  // namespace

TEST(FilesListBox, RowsShowNamesNumbersIconsAndPlayStatusLooks) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    ServerFolder folder;
    ASSERT_TRUE(folder.entered);
    FilesListBox list(run.ui(), *run.context);
    struct Row {
        const char* name;
        int icon;
        const char* number;
    };
    // Kinds 0, 4, 5, 6, 6, 7, 10: the file of a kind the browser does not know has no icon and no
    // number.
    const std::vector<Row> rows = {{"../", 76, ""},     {"Rock", 200, ""}, {"cover", 247, "1."},   {"A song", 268, "2."},
                                   {"b song", 268, "3."}, {"clip", 99, "4."}, {"playlist", -1, ""}};
    auto looks = [](FilesListBoxRow* row) {
        return std::to_string(row->getTextSVGName(SVGWindow::INACTIVE_FOCUSED)) + "/" + std::to_string(row->getTextSVGName(SVGWindow::INACTIVE_UNFOCUSED));
    };
    run.run([&] {
        list.create(0, IVRARect(kListLeft, kListTop, kListLeft + 600, kListTop + 440), folder.navigator.get(), true, nullptr);
        list.setFocus(true);
        ASSERT_EQ(int(rows.size()), list.totalNumberOfItems());
        for (size_t i = 0; i < rows.size(); ++i) {
            auto* row = static_cast<FilesListBoxRow*>(list.getItem(int(i)));
            ASSERT_NE(nullptr, row) << i;
            EXPECT_STREQ(rows[i].name, row->name().charArray()) << i;
            EXPECT_STREQ(rows[i].number, row->number().charArray()) << i;
            EXPECT_EQ(rows[i].icon, row->shownIcon()) << i;
            // Every entry counts as playable until a decode finds otherwise.
            EXPECT_EQ("45/46", looks(row)) << rows[i].name;
            EXPECT_TRUE(row->isActive()) << rows[i].name;
        }
        // The song plays; then the film: the song's row is back to its playable look.
        list.setRowPlaying(3);
        EXPECT_EQ("267/268", looks(static_cast<FilesListBoxRow*>(list.getItem(3))));
        EXPECT_FALSE(list.getItem(3)->isActive());
        list.setRowPlaying(5);
        EXPECT_EQ("45/46", looks(static_cast<FilesListBoxRow*>(list.getItem(3))));
        EXPECT_EQ("267/268", looks(static_cast<FilesListBoxRow*>(list.getItem(5))));
        // The picture turns out broken: unsupported look, its icon kept.
        list.setRowUnSupported(2, true);
        folder.navigator->setFilePlayable(2, false);
        EXPECT_EQ("269/270", looks(static_cast<FilesListBoxRow*>(list.getItem(2))));
        EXPECT_EQ(247, static_cast<FilesListBoxRow*>(list.getItem(2))->shownIcon());
        list.setSelectedRow(2);
        list.update();
    });
    std::string shot = AppScreenRun::shot("media_files_list");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The names of the inactive rows are written in their looks: the focused broken picture in the
    // dimmed ink on the highlight, the playing film in blue (their texts were not drawn at all when
    // the looks' text places were too low for any font).
    EXPECT_TRUE(AppScreenRun::check(shot, {"150,184,280,206~6a5530*30", "150,300,280,326~4fa3e0*8", "150,184,280,206~f0a830*500"})) << shot;
    run.run([&] {
        EXPECT_EQ(2, list.getSelectedItem());
        list.destroy();
    });
}

TEST(EditFileNameDialog, NameEditedInPlaceWithinItsLimit) {
    appscreen::LetterEntryRun screen;
    ASSERT_TRUE(screen.run.started);
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun& run = screen.run;
    SVGContext& context = screen.context;
    const int left = ZAZ_KEY_LEFT, right = ZAZ_KEY_RIGHT, select = ZAZ_KEY_SELECT, exit = ZAZ_KEY_EXIT, power = ZAZ_KEY_POWER;
    struct Case {
        const char* what;
        const char* name;
        unsigned limit;
        std::vector<int> keys;
        int result;
        const char* after;  // the caller's name afterwards
        int relayed;        // the key the application receives next, 0 none
    } cases[] = {
        {"select unchanged", "Holiday", 46, {select}, 1, "Holiday", 0},
        {"red on the only character leaves a space; select gives an empty name", "x", 46, {kRed, select}, 1, "", 0},
        {"red deletes at the cursor", "abc", 46, {right, kRed, select}, 1, "ac", 0},
        {"right past the end lengthens the name", "ab", 46, {right, right, ZAZ_KEY_ZERO + 2, select}, 1, "abA", 0},
        {"a name at its limit: right on its last character adds nothing", "abcd", 4, {right, right, right, right, select}, 1, "abcd", 0},
        {"a longer name is cut to the limit", "abcdefgh", 5, {select}, 1, "abcde", 0},
        {"trailing spaces go", "ab", 46, {right, right, right, select}, 1, "ab", 0},
        {"left then right keeps the name", "ab", 46, {right, left, select}, 1, "ab", 0},
        {"exit leaves", "Holiday", 46, {kRed, exit}, 0, nullptr, 0},
        {"menu leaves", "Holiday", 46, {kMenu}, 0, nullptr, 0},
        {"power leaves and is passed on", "Holiday", 46, {power}, 0, nullptr, power},
    };
    for (const Case& c : cases) {
        UString name(c.name);
        std::unique_ptr<EditFileNameDialog> dialog;
        run.run([&] { dialog.reset(new EditFileNameDialog(run.ui(), context, name, c.limit, -1)); });
        appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        run.run([&] {
            EXPECT_EQ(int(c.limit), dialog->entryBox().getMaxNoOfChars()) << c.what;
            EXPECT_EQ(SVGTextEntryBox::TEXT, dialog->entryBox().getEntryMode()) << c.what;
            for (int key : {kRed, left, right}) EXPECT_TRUE(run.screen.facade->isKeyRepeatOn(ZAZ_keypressId(key))) << c.what << ", key " << key;
        });
        if (c.keys.front() == select && std::string(c.name) == "Holiday") {
            std::string shot = AppScreenRun::shot("media_rename");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The entry box whole (the lower edge of its focused design), the red key beside its hint.
            EXPECT_TRUE(AppScreenRun::check(shot, {"320,340,960,346~ffd27a*600", "314,374,350,400~c81e1e*600"})) << shot;
        }
        for (int k : c.keys) m.key(k);
        EXPECT_EQ(c.result, m.end()) << c.what;
        if (c.after != nullptr) EXPECT_STREQ(c.after, name.charArray()) << c.what;
        EXPECT_EQ(c.relayed != 0, m.appSawKey(power)) << c.what;
        run.run([&] {
            for (int key : {kRed, left, right}) EXPECT_FALSE(run.screen.facade->isKeyRepeatOn(ZAZ_keypressId(key))) << c.what << ": repeat off once closed";
            dialog.reset();
        });
    }
    EXPECT_TRUE(EditFileNameDialog::widened(IVRARect(240, 130, 1040, 590), 600) == IVRARect(340, 130, 940, 590));
    EXPECT_TRUE(EditFileNameDialog::widened(IVRARect(240, 130, 1040, 590), 901) == IVRARect(190, 130, 1090, 590));
    EXPECT_TRUE(EditFileNameDialog::widened(IVRARect(240, 130, 1040, 590), -1) == IVRARect(240, 130, 1040, 590));
}

// The wait box of a DLNA server's folder browsed asynchronously, on the held timers' clock: a
// browse answered before the box's 200 ms never shows it; one answered later shows "Please
// wait..." from the 200th millisecond until the answer, and the folder is entered either way. The
// answer reaches the box as the application hands it on (to its modal targets). "stop" abandons the
// browse; "power" abandons it and is passed on.
TEST(MBNavigatingDialog, WaitBoxOnlyForABrowseNotAnsweredWithin200ms) {
    appscreen::LetterEntryRun screen;
    ASSERT_TRUE(screen.run.started);
    AppScreenRun& run = screen.run;
    const int stop = 533, power = ZAZ_KEY_POWER;
    struct Case {
        const char* what;
        unsigned beforeAnswer;  // ms of the held clock before the answer is handed on
        int key;                // or a key instead of the answer
        bool shown;
        int result;
    } cases[] = {
        {"answered at 199 ms", 199, 0, false, MBNavigatingDialog::COMPLETED},
        {"answered at 200 ms", 200, 0, true, MBNavigatingDialog::COMPLETED},
        {"answered after 5 s", 5000, 0, true, MBNavigatingDialog::COMPLETED},
        {"stop while waiting", 300, stop, true, MBNavigatingDialog::ABANDONED},
        {"power while waiting", 0, power, false, MBNavigatingDialog::ABANDONED},
    };
    for (const Case& c : cases) {
        ServerFolder folder;
        ASSERT_TRUE(folder.entered) << c.what;
        int rock = -1;
        for (int i = 0; i < folder.navigator->size(); ++i)
            if (std::string(folder.navigator->getFileName(i).charArray()) == "Rock") rock = i;
        ASSERT_GE(rock, 0) << c.what;
        ASSERT_TRUE(folder.navigator->navigateIntoFolderLikeAsync(rock)) << c.what;
        IVRADlnaAsyncBrowsePtr request = folder.stack.lastRequest();
        ASSERT_TRUE(testsupport::waitFor([&] { return static_cast<standindlna::Browse*>(request.get())->done(); })) << c.what;
        bool failed = true;
        std::unique_ptr<MBNavigatingDialog> dialog;
        run.run([&] { dialog.reset(new MBNavigatingDialog(run.ui(), screen.context, *folder.navigator, &failed)); });
        appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        bool visible = true;
        run.run([&] { visible = dialog->isVisible(); });
        EXPECT_FALSE(visible) << c.what << ": hidden at first";
        if (c.beforeAnswer > 0) {
            screen.timers.advance(c.beforeAnswer);
            m.settle();
        }
        run.run([&] { visible = dialog->isVisible(); });
        EXPECT_EQ(c.shown, visible) << c.what;
        if (c.beforeAnswer == 200) {
            std::string shot = AppScreenRun::shot("media_browse_wait");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // "Please wait..." in its place, the dialog's ground opaque around it; under it the stop
            // key's icon (grey) with "Cancel" right beside it, nothing between them.
            EXPECT_TRUE(AppScreenRun::check(shot, {"440,300,560,332~f2f2f2*40", "600,300,860,340~14233a*8000", "414,384,452,412~5a5a6e*500",
                                                   "485,388,540,410~f2f2f2*20", "452,384,456,412!f2f2f2", "640,376,880,432!f2f2f2"}))
                << shot;
        }
        if (c.key != 0) {
            m.key(c.key);
        } else {
            bool taken = false;
            run.run([&] { taken = run.screen.app->offerMessageToModalTargets(UIDlnaBrowseMessage(request)); });
            EXPECT_TRUE(taken) << c.what;
        }
        EXPECT_EQ(c.result, m.end()) << c.what;
        EXPECT_EQ(c.key == power, m.appSawKey(power)) << c.what;
        if (c.result == MBNavigatingDialog::COMPLETED) {
            EXPECT_FALSE(failed) << c.what;
            EXPECT_TRUE(folder.navigator->isInDlna()) << c.what;
            EXPECT_STREQ("../", folder.navigator->getFileName(0).charArray()) << c.what;
            EXPECT_EQ(1, folder.navigator->size()) << c.what << ": the empty folder entered";
        } else {
            folder.navigator->cancelAsyncNavigation();
            EXPECT_EQ(7, folder.navigator->size()) << c.what << ": the folder stays";
        }
        run.run([&] { dialog.reset(); });
    }
}
