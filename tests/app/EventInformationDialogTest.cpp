// The event information dialog (layout 75): what its title and description show for events and
// texts (the description cut at its second carriage return, the genre, the guidance line, no
// information), that any key closes it with that key's id, and the channel banner opening it with
// "right" and "left" for the following and the present event, switching in place, and acting on
// the key that closed it. Keys come at the simulated remote; the screen is read with PIL.
#include "app/ChannelBanner.h"
#include "app/EventInformationDialog.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceIdentifier.h"
#include "slx/tables/Guidance.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/ChannelBannerWorld.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;
using testsection::operator+;

const unsigned kInformationSix = DateTime(2026, 11, 15, 18, 0, 0).cTime32();

ServiceEvent informationEvent(unsigned id, unsigned start, const std::string& name, const std::string& text, unsigned content = 0) {
    EITEventKey key(static_cast<unsigned short>(id), EITEventTimeRange(DateTime(start), 1800), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    eitwriter::Bytes descriptors = eitwriter::shortEvent("eng", name, text);
    if (content != 0) descriptors = descriptors + eitwriter::content(content);
    eitwriter::Bytes loop = testsection::loop(descriptors);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(servicelistviewstest::UK_ONID, 0x1001, 0x1001, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

Guidance informationGuidance(unsigned type, const char* text) {
    Guidance guidance;
    if (text[0] != 0) EXPECT_TRUE(guidance.set(UString(text), type, 0));
    return guidance;
}

std::string informationText(SVGTextBox& box) { return box.isCreated() ? box.getText().charArray() : std::string("(no box)"); }

// Event mode, text mode and changeEvent: the title and the description the boxes show.
TEST(EventInformationDialog, TitleAndDescriptionForEventsAndTexts) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    const Guidance none;
    const Guidance strong = informationGuidance(0, "Strong language");
    struct Case {
        const char* what;
        bool textMode;
        ServiceEvent event;
        const char* prefix;
        const char* title;  // text mode
        const char* text;   // text mode
        Guidance guidance;
        const char* shownTitle;
        const char* shownText;
    } cases[] = {
        {"an event with its genre", false, informationEvent(1, kInformationSix, "Evening News", "The day's news.", 0x20), "Now:", "", "", none, "Now: Evening News",
         "(News and Factual) The day's news."},
        {"two carriage returns: cut at the second", false, informationEvent(2, kInformationSix, "Film", "Part one.\x8a" "Part two.\x8a" "Part three.", 0x20), "Next:", "", "",
         none, "Next: Film", "(News and Factual) Part one.\rPart two...."},
        {"one carriage return: whole", false, informationEvent(3, kInformationSix, "Film", "Part one.\x8a" "Part two.", 0x20), "Now:", "", "", none, "Now: Film",
         "(News and Factual) Part one.\rPart two."},
        {"guidance after the text", false, informationEvent(4, kInformationSix, "Late Film", "A thriller.", 0x20), "Now:", "", "", strong, "Now: Late Film",
         "(News and Factual) A thriller.\rGuidance: Strong language"},
        {"no information", false, ServiceEvent(), "Next:", "", "", strong, "Next: No information available", "No information available"},
        {"text mode", true, ServiceEvent(), "", "My Recording", "Recorded last night.", none, "My Recording", "Recorded last night."},
        {"text mode with guidance", true, ServiceEvent(), "", "My Recording", "Recorded.", strong, "My Recording", "Recorded.\rGuidance: Strong language"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<EventInformationDialog> dialog;
        run.run([&] {
            if (c.textMode) {
                dialog.reset(new EventInformationDialog(run.ui(), *run.context, UString(c.title), UString(c.text), c.guidance));
            } else {
                dialog.reset(new EventInformationDialog(run.ui(), *run.context, c.event, UString(c.prefix), c.guidance));
            }
            ASSERT_TRUE(dialog->create());
            dialog->init();
            EXPECT_EQ(c.shownTitle, informationText(dialog->titleBox())) << c.what;
            EXPECT_EQ(c.shownText, informationText(dialog->descriptionBox())) << c.what;
        });
        run.run([&] { dialog.reset(); });
    }

    // Guidance of kind 0 or with an empty text adds nothing; changeEvent replaces the content in place.
    std::unique_ptr<EventInformationDialog> dialog;
    run.run([&] {
        dialog.reset(new EventInformationDialog(run.ui(), *run.context, UString("Title"), UString("Text"), informationGuidance(0, "")));
        ASSERT_TRUE(dialog->create());
        dialog->init();
        EXPECT_EQ("Text", informationText(dialog->descriptionBox()));
        dialog->changeEvent(informationEvent(5, kInformationSix, "Quiz Night", "Teams answer.", 0x20), UString("Next:"), none);
        EXPECT_FALSE(dialog->isTextMode());
        EXPECT_EQ("Next: Quiz Night", informationText(dialog->titleBox()));
        EXPECT_EQ("(News and Factual) Teams answer.", informationText(dialog->descriptionBox()));
        dialog->changeEvent(UString("Other"), UString("Words"), strong);
        EXPECT_TRUE(dialog->isTextMode());
        EXPECT_EQ("Other", informationText(dialog->titleBox()));
        EXPECT_EQ("Words\rGuidance: Strong language", informationText(dialog->descriptionBox()));
    });
    run.run([&] { dialog.reset(); });
}

// Any key closes the dialog; its result is the key's id.
TEST(EventInformationDialog, AnyKeyClosesItWithThatKeysId) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    ServiceEvent event = informationEvent(1, kInformationSix, "Evening News", "The day's news and weather.", 0x20);
    for (int k : {528, 556, 525, 515, 529, 526, 620}) {
        std::unique_ptr<EventInformationDialog> dialog;
        run.run([&] { dialog.reset(new EventInformationDialog(run.ui(), *run.context, event, UString("Now:"), Guidance())); });
        appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened) << k;
        if (k == 528) {
            std::string shot = AppScreenRun::shot("event_information");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The dialog's panel with its title and text in light text.
            EXPECT_TRUE(AppScreenRun::check(shot, {"164,144,1116,396~14233a", "184,160,1096,191~f2f2f2", "184,216,1084,250~f2f2f2"})) << shot;
        }
        m.key(k);
        EXPECT_EQ(k, m.end());
        run.run([&] { dialog.reset(); });
    }
}

// The channel banner: "right" opens the information on the following event, "left" in it switches
// to the present one in place, "exit" closes it and then the banner, the key relayed.
TEST(EventInformationDialog, TheChannelBannerOpensItForNowAndNext) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    // The banner's own clock and dismiss timers never fire: on a loaded machine its 5 s could end
    // it before the test opens the information; the test delivers the clock tick itself.
    HeldTimerClock timers;
    bannertest::ChannelBannerWorld world("BBC ONE");
    ASSERT_TRUE(world.ready);
    int bbc = world.box->services.handle(world.box->indexOf("BBC ONE"));
    world.guide.events[bbc] = std::make_pair(informationEvent(1, kInformationSix, "Evening News", "The day's news and weather.", 0x20),
                                             informationEvent(2, kInformationSix + 1800, "Quiz Night", "Teams answer.", 0x20));
    AppScreenRun& run = world.run;
    std::unique_ptr<ChannelBanner> banner;
    run.run([&] {
        world.manager->setRequestedService(0, world.service);
        banner.reset(new ChannelBanner(run.ui(), *run.context, *world.application, world.guide, true));
    });
    appscreen::AppModalRun m(run, [&] { return banner->doModal(); }, [&] { return banner->isRunning(); });
    ASSERT_TRUE(m.opened);
    auto shown = [&](std::string& title, std::string& text) {
        bool open = false;
        run.run([&] {
            EventInformationDialog* information = banner->eventInformation();
            open = information != nullptr && information->isRunning();
            if (!open) return;
            title = informationText(information->titleBox());
            text = informationText(information->descriptionBox());
        });
        return open;
    };
    std::string title, text;
    m.key(525);
    ASSERT_TRUE(testsupport::waitFor([&] { return shown(title, text); }));
    EXPECT_EQ("Next: Quiz Night", title);
    EXPECT_EQ("(News and Factual) Teams answer.", text);
    run.run([&] { EXPECT_FALSE(banner->isDismissPending()) << "the banner stays while the information is open"; });
    std::string shot = AppScreenRun::shot("banner_event_information");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"164,144,1116,396~14233a", "184,160,1096,191~f2f2f2", "184,216,1084,250~f2f2f2", "84,504,1196,676~14233a"})) << shot;

    m.key(524);
    m.settle();
    ASSERT_TRUE(shown(title, text));
    EXPECT_EQ("Now: Evening News", title);
    EXPECT_EQ("(News and Factual) The day's news and weather.", text);

    // The banner's clock tick reads the events again: the information follows a new event on air.
    world.guide.events[bbc] = std::make_pair(informationEvent(2, kInformationSix + 1800, "Quiz Night", "Teams answer.", 0x20),
                                             informationEvent(3, kInformationSix + 3600, "Late Film", "A thriller.", 0x20));
    run.run([&] {
        UITimerMessage tick(banner->targetHandle(), Banner::CLOCK_TIMER_ID, nullptr);
        EXPECT_TRUE(banner->handleMessage(tick));
    });
    ASSERT_TRUE(shown(title, text));
    EXPECT_EQ("Now: Quiz Night", title);

    // "exit" closes the information, then the banner, and goes on to what runs next.
    m.key(528);
    EXPECT_EQ(0, m.end());
    EXPECT_TRUE(m.appSawKey(528));
    run.run([&] {
        EXPECT_EQ(nullptr, banner->eventInformation());
        banner.reset();
    });
}

}  // namespace
