// The front panel shows the channel number of a service of the application's list (after the
// post-scan numbering), and blanks for an index outside the list.
#include "app/FrontPanelDisplay.h"
#include "tests/app/SimulatedFrontPanel.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

namespace {

using namespace servicelistviewstest;

class FrontPanelServiceFixture : public ScannedBoxFixture {
protected:
    void SetUp() override {
        ScannedBoxFixture::SetUp();
        ASSERT_TRUE(panelDevice.opened);
    }
    apptest::SimulatedFrontPanel panelDevice;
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
        ASSERT_TRUE(apptest::SimulatedFrontPanel::fill());
        EXPECT_TRUE(panel.showService(box->services, index)) << index;
        EXPECT_EQ(c.shown, apptest::SimulatedFrontPanel::shown()) << (c.service ? c.service : "outside");
    }
}

}  // namespace
