// The front panel shows the channel number of a service of the application's list (after the
// post-scan numbering), and blanks for an index outside the list.
#include "app/FrontPanelDisplay.h"
#include "platform/chip/FrontPanelDevice.h"
#include "porting/system/zaz_front_panel.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

namespace {

using namespace servicelistviewstest;

class FrontPanelServiceFixture : public ScannedBoxFixture {
protected:
    void SetUp() override {
        ScannedBoxFixture::SetUp();
        FrontPanelDevice::instance().reset();
        zaz_front_panel_reset();
        ASSERT_EQ(1, initialiseFrontPanel());
    }
    void TearDown() override {
        zaz_front_panel_reset();
        FrontPanelDevice::instance().reset();
        ScannedBoxFixture::TearDown();
    }
};

TEST_F(FrontPanelServiceFixture, ShowsTheServicesChannelNumberOrBlanks) {
    FrontPanelDisplay panel(*box->box.api, nullptr);
    struct Case {
        const char* service;  // null: the index below
        int index;
        const char* shown;
    } cases[] = {
        {"BBC ONE", 0, "0001"}, {"HD One", 0, "0050"}, {"Radio 4", 0, "0704"},
        {nullptr, -1, "    "}, {nullptr, 6, "    "},  // outside the six services
    };
    for (const Case& c : cases) {
        int index = c.service != nullptr ? box->indexOf(c.service) : c.index;
        if (c.service != nullptr) ASSERT_GE(index, 0) << c.service;
        int full = 8888;
        ZAZ_FrontPanelData data{ZAZ_FP_DIGITS, &full};
        ASSERT_EQ(1, ZAZ_FrontPanelDisplay(&data));
        EXPECT_TRUE(panel.showService(box->services, index)) << index;
        EXPECT_EQ(c.shown, FrontPanelDevice::instance().shownText()) << (c.service ? c.service : "outside");
    }
}

}  // namespace
