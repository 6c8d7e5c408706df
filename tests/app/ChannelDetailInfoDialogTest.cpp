// The channel list editor's detail panel on the application screen: the event it shows (none, one
// without a description, one with a description too long for two lines), the description cut to
// two lines of 620 pixels measured in the UI font (a table of texts with and without spaces and
// carriage returns), and its clock, refreshed by its 5 s timer on the UI timers' held clock and left
// empty before 2001.
#include "app/ChannelDetailInfoDialog.h"
#include "app/HelpButtonsDialog.h"
#include "app/SVGHelpBar.h"
#include "tests/app/AppModalRun.h"
#include "app/TextSizeFinder.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceIdentifier.h"
#include "svg_widgets_src/FontFinder.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/HeldTimerClock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsection::operator+;

const unsigned kDetailSix = DateTime(2026, 11, 15, 18, 0, 0).cTime32();

ServiceEvent detailEvent(const eitwriter::Bytes& descriptors) {
    EITEventKey key(7, EITEventTimeRange(DateTime(kDetailSix), 1800), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    eitwriter::Bytes loop = testsection::loop(descriptors);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(servicelistviewstest::UK_ONID, 0x1001, 0x1001, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

std::string detailText(SVGTextBox& box) { return std::string(box.getText().charArray(), box.getText().byteLength()); }

// A screen with one panel made on it as the editor makes it: created, initialised, shown.
struct DetailPanelRun {
    explicit DetailPanelRun(const ServiceEvent& event, unsigned clockTime = 0) {
        mkdir(QUOLT_APP_SCREENS, 0755);
        if (clockTime != 0) run.clock.now = clockTime;
        if (!run.started) return;
        run.run([&] {
            UString channel("1.BBC ONE");
            panel.reset(new ChannelDetailInfoDialog(run.ui(), *run.context, channel, event));
            made = panel->create();
            panel->init();
            run.ui().updateDisplay();
        });
    }
    ~DetailPanelRun() {
        run.run([&] { panel.reset(); });
    }
    // The clock's text once the UI thread has handled what was posted before.
    std::string clock() {
        std::string text;
        run.run([&] { text = detailText(panel->clockBox()); });
        return text;
    }
    // The width of the text in the description box's font.
    int widest(const UString& text) {
        int font = run.context->getFontFinder()->getFont(panel->descriptionBox().getTextPosition().rect.height(), 2);
        TextSizeFinder sizes(run.ui(), *run.context);
        return sizes.calculateTextWidth(text, font, false);
    }

    appscreen::AppScreenRun run;
    std::unique_ptr<ChannelDetailInfoDialog> panel;
    bool made = false;
};

std::string detailWords(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::string("word") + std::to_string(i);
    return text;
}

}  // namespace

// No event: "No information available" as name and description, no times. An event without an
// extended description: its name and local times, no description. One with a short extended
// description shows it whole.
TEST(ChannelDetailInfoDialog, EventNameTimesAndDescription) {
    struct Case {
        const char* what;
        ServiceEvent event;
        const char* name;
        const char* times;
        const char* description;
    } cases[] = {
        {"no event", ServiceEvent(), "No information available", "", "No information available"},
        {"no extended description", detailEvent(eitwriter::shortEvent("eng", "Evening News", "The day's news.")), "Evening News", "18:00-18:30", ""},
        {"extended description",
         detailEvent(eitwriter::shortEvent("eng", "Quiz Night", "Teams.") + eitwriter::extendedEvent(0, 0, "eng", "Four teams answer.")),
         "Quiz Night", "18:00-18:30", "Four teams answer."},
    };
    for (const Case& c : cases) {
        DetailPanelRun detail(c.event);
        ASSERT_TRUE(detail.made) << c.what;
        detail.run.run([&] {
            EXPECT_EQ("1.BBC ONE", detailText(detail.panel->channelBox())) << c.what;
            EXPECT_EQ(c.name, detailText(detail.panel->eventNameBox())) << c.what;
            EXPECT_EQ(c.times, detailText(detail.panel->eventTimeBox())) << c.what;
            EXPECT_EQ(c.description, detailText(detail.panel->descriptionBox())) << c.what;
        });
    }
    // The editor moves the highlight: the panel follows with the new channel and event.
    DetailPanelRun detail{ServiceEvent()};
    ASSERT_TRUE(detail.made);
    detail.run.run([&] {
        UString channel("2.BBC TWO");
        detail.panel->updateChanInfo(channel, detailEvent(eitwriter::shortEvent("eng", "Gardens", "Plants.")));
        EXPECT_EQ("2.BBC TWO", detailText(detail.panel->channelBox()));
        EXPECT_EQ("Gardens", detailText(detail.panel->eventNameBox()));
        EXPECT_EQ("18:00-18:30", detailText(detail.panel->eventTimeBox()));
        EXPECT_EQ("", detailText(detail.panel->descriptionBox()));
    });
}

// A description longer than two lines is cut: it ends in "..." after at most two lines of 620
// pixels, the first broken at a space, and the screen shows it.
TEST(ChannelDetailInfoDialog, LongDescriptionIsCutToTwoLines) {
    // Two descriptors: one holds at most 255 bytes of text.
    std::string firstPart = detailWords(30) + " ", secondPart = "more words to follow and more words again to fill the box";
    std::string longText = firstPart + secondPart;
    DetailPanelRun detail(detailEvent(eitwriter::shortEvent("eng", "Film", "A film.") + eitwriter::extendedEvent(0, 1, "eng", firstPart) +
                                      eitwriter::extendedEvent(1, 1, "eng", secondPart)));
    ASSERT_TRUE(detail.made);
    detail.run.run([&] {
        std::string shown = detailText(detail.panel->descriptionBox());
        ASSERT_GT(shown.size(), 3u);
        EXPECT_EQ("...", shown.substr(shown.size() - 3));
        EXPECT_EQ(0u, longText.find(shown.substr(0, shown.size() - 3))) << "a prefix of the description: " << shown;
        EXPECT_LE(detail.panel->descriptionBox().getNumberOfLinesOfText(), 2);
    });
    std::string png = appscreen::AppScreenRun::shot("channel_detail_long");
    ASSERT_TRUE(osdplanes::savePng(png));
    // The panel's description frame holds text (light pixels) on both of its lines.
    EXPECT_TRUE(appscreen::AppScreenRun::check(png, {"60,560,700,590~F2F2F2", "60,590,700,620~F2F2F2"}));
}

// The cut of texts of the table: every line at most 620 pixels wide; a line other than the last
// breaks next to a space when it has one (the next word would not have fitted); the last line is
// cut at the first character that overflows; a carriage return ends its line and is kept only as
// the break between the two lines; the rest of the text is dropped after the second line.
TEST(ChannelDetailInfoDialog, TrimTextTable) {
    DetailPanelRun detail{ServiceEvent()};
    ASSERT_TRUE(detail.made);
    std::string noSpaces(300, 'm');
    struct Case {
        const char* what;
        std::string text;
        bool firstBreaksAtSpace;
        bool hasReturn;
    } cases[] = {
        {"words", detailWords(80), true, false},
        {"no spaces", noSpaces, false, false},
        {"short line then return", "Short first line.\r" + detailWords(80), false, true},
        {"long line then return", detailWords(30) + "\rSecond part of the text.", true, false},
        {"return at the start", "\r" + detailWords(80), false, true},
        {"two returns", "One.\rTwo.\rThree.", false, true},
    };
    for (const Case& c : cases) {
        detail.run.run([&] {
            UString cut = detail.panel->trimText(UString(c.text.c_str()), detail.panel->descriptionBox().getTextPosition().rect, 2, true);
            std::string result(cut.charArray(), cut.byteLength());
            ASSERT_GE(result.size(), 3u) << c.what;
            EXPECT_EQ("...", result.substr(result.size() - 3)) << c.what;
            std::string body = result.substr(0, result.size() - 3);
            size_t cr = body.find('\r');
            EXPECT_EQ(c.hasReturn, cr != std::string::npos) << c.what << ": " << body;
            std::vector<std::string> lines;
            if (cr != std::string::npos) {
                lines = {body.substr(0, cr), body.substr(cr + 1)};
                EXPECT_EQ(std::string::npos, body.find('\r', cr + 1)) << c.what;
                // The first line is the text before the text's first carriage return.
                EXPECT_EQ(c.text.substr(0, c.text.find('\r')), lines[0]) << c.what;
            } else {
                lines = {body};
                EXPECT_EQ(0u, c.text.find(body)) << c.what << ": a prefix: " << body;
            }
            for (const std::string& line : lines) {
                // Without a carriage return both lines are one piece: each half of at most 620.
                if (cr == std::string::npos) {
                    EXPECT_LE(detail.widest(UString(line.c_str())), 2 * ChannelDetailInfoDialog::LINE_WIDTH) << c.what;
                } else {
                    EXPECT_LE(detail.widest(UString(line.c_str())), ChannelDetailInfoDialog::LINE_WIDTH) << c.what;
                }
            }
            if (c.firstBreaksAtSpace) {
                // The first line ended at a word: the text kept runs up to a space of the original.
                size_t firstEnd = 0;
                std::string kept = lines[0];
                while (firstEnd < kept.size() && detail.widest(UString(kept.substr(0, firstEnd + 1).c_str())) <= ChannelDetailInfoDialog::LINE_WIDTH)
                    ++firstEnd;
                ASSERT_LT(firstEnd, kept.size()) << c.what << ": the text fills more than one line";
                char after = kept[firstEnd];
                char before = firstEnd > 0 ? kept[firstEnd - 1] : ' ';
                // The overflowing character lies inside a word: the cut went back to its start.
                bool atWord = after == ' ' || before == ' ';
                size_t space = kept.rfind(' ', firstEnd);
                EXPECT_TRUE(atWord || space != std::string::npos) << c.what;
            }
            if (c.what == std::string("two returns")) {
                EXPECT_EQ("One.\rTwo....", result) << "a third line is dropped";
            }
            if (c.what == std::string("no spaces")) {
                // Both lines are cut at the overflowing character: two full lines of "m".
                size_t first = 0;
                while (first < body.size() && detail.widest(UString(body.substr(0, first + 1).c_str())) <= ChannelDetailInfoDialog::LINE_WIDTH) ++first;
                std::string second = body.substr(first);
                EXPECT_LE(detail.widest(UString(second.c_str())), ChannelDetailInfoDialog::LINE_WIDTH);
                EXPECT_GT(detail.widest(UString((second + "m").c_str())), ChannelDetailInfoDialog::LINE_WIDTH) << "the second line is full";
            }
        });
    }
}

// The clock shows the local hour and minute and follows the broadcast clock every 5 s of the UI
// timers' clock: the minute moved on shows neither 100 ms before the period nor before the next
// period, and shows once the period is reached. Before 2001 it stays empty.
TEST(ChannelDetailInfoDialog, ClockRefreshesEveryFiveSecondsOfTheTimersClock) {
    {
        HeldTimerClock timers;
        DetailPanelRun detail{ServiceEvent()};
        ASSERT_TRUE(detail.made);
        std::string shown = "18:05";
        EXPECT_EQ(shown, detail.clock());
        const unsigned shortOfIt = 100;
        for (const char* expected : {"18:06", "18:07"}) {
            detail.run.run([&] { detail.run.clock.now += 60; });
            timers.advance(ChannelDetailInfoDialog::CLOCK_PERIOD_MS - shortOfIt);
            EXPECT_EQ(shown, detail.clock()) << "not refreshed before the period";
            timers.advance(shortOfIt);
            EXPECT_EQ(expected, detail.clock()) << "refreshed at the period";
            shown = expected;
            bool armed = false;
            detail.run.run([&] { armed = detail.panel->isClockTimerRunning(); });
            EXPECT_TRUE(armed) << "armed again for the next period";
        }
    }
    DetailPanelRun early(ServiceEvent(), DateTime(2000, 11, 30, 23, 59, 0).cTime32());
    ASSERT_TRUE(early.made);
    early.run.run([&] {
        EXPECT_TRUE(early.panel->clockBox().isCreated());
        EXPECT_EQ("", detailText(early.panel->clockBox()));
    });
}

namespace {

struct HelpButtonsModal : public appscreen::AppModalRun {
    HelpButtonsModal(appscreen::AppScreenRun& run, SVGDialog& dialog)
        : AppModalRun(run, [&dialog] { return dialog.doModal(); }, [&dialog] { return dialog.isRunning(); }) {
        stop = [&dialog] { dialog.endDialog(-100); };
    }
};

}  // namespace

// The key legend: the title "Info", the help bar's "Return" on the right, every function button and
// key with its icon, the yellow and green tagging keys only when the editor asks for them; "exit",
// "menu" and "info" end it with 0, other keys do not.
TEST(HelpButtonsDialog, LegendTagKeysAndClosingKeys) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (bool tagKeys : {false, true}) {
        for (int closing : {528, 557, 556}) {
            std::unique_ptr<HelpButtonsDialog> legend;
            run.run([&] { legend.reset(new HelpButtonsDialog(run.ui(), *run.context, tagKeys)); });
            HelpButtonsModal modal(run, *legend);
            ASSERT_TRUE(modal.opened);
            run.run([&] {
                EXPECT_EQ("Info", detailText(legend->titleBox()));
                ASSERT_NE(nullptr, legend->helpBar());
                EXPECT_TRUE(legend->helpBar()->hasRightPane());
                EXPECT_EQ("Return", detailText(*legend->helpBar()->paneText(SVGHelpBar::RIGHT_PANE)));
                for (int i = 0; i < HelpButtonsDialog::ICON_COUNT; ++i) {
                    bool tagEntry = i == 7 || i == 8;
                    EXPECT_EQ(!tagEntry || tagKeys, legend->icon(i).isCreated()) << i << " " << tagKeys;
                    EXPECT_EQ(!tagEntry || tagKeys, legend->text(i).isCreated()) << i << " " << tagKeys;
                }
                EXPECT_EQ("Tune to the highlighted channel.", detailText(legend->text(0)));
                EXPECT_EQ("Edit your Favourite List.", detailText(legend->text(2)));
                EXPECT_EQ("Watch", detailText(legend->text(10)));
                if (tagKeys) EXPECT_EQ("Tag/Untag channel", detailText(legend->text(7)));
            });
            if (closing == 528) {
                std::string png = appscreen::AppScreenRun::shot(tagKeys ? "help_buttons_tag_keys" : "help_buttons");
                ASSERT_TRUE(osdplanes::savePng(png));
                // The sentences in the left column's boxes are drawn; the yellow key's icon (third row of
                // the right column) only with the tag keys. The help bar holds its "Return" pane alone:
                // no empty text box stretched along it.
                std::vector<std::string> checks = {"240,120,600,150~F2F2F2", "240,490,600,520~F2F2F2", "360,650,960,676!14233a@4"};
                checks.push_back(tagKeys ? "644,390,680,414~DCC814" : "600,80,1130,620!DCC814");
                EXPECT_TRUE(appscreen::AppScreenRun::check(png, checks)) << png;
                modal.key(523);
                modal.settle();
                EXPECT_FALSE(modal.ended()) << "other keys leave the legend open";
            }
            modal.key(closing);
            EXPECT_EQ(0, modal.end()) << closing;
            run.run([&] {
                legend->destroy();
                EXPECT_EQ(nullptr, legend->helpBar()) << "the help bar goes with destroy";
                legend.reset();
            });
        }
    }
}
