// The application tuner's 25 views by their member rules over television, radio, data and
// favourite services; the choices of list, mode and type taken only with a non-empty view and
// stored; the restricted view while no tuner is free.
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include "app/servicelistviews/AppTuner.h"

#include <gtest/gtest.h>

#include <string>

namespace servicelistviewstest {

namespace {

class TunerFixture : public ScannedBoxFixture {
protected:
    void SetUp() override {
        ScannedBoxFixture::SetUp();
        if (HasFatalFailure()) return;
        DemoServiceList& list = box->services;
        // Favourite list 0: BBC ONE and Radio 4; list 2: HD One and Text Data; list 4: Pay TV.
        list.setInFavouriteList(box->indexOf("BBC ONE"), 0, true);
        list.setInFavouriteList(box->indexOf("Radio 4"), 0, true);
        list.setInFavouriteList(box->indexOf("HD One"), 2, true);
        list.setInFavouriteList(box->indexOf("Text Data"), 2, true);
        list.setInFavouriteList(box->indexOf("Pay TV"), 4, true);
        tuner.reset(new AppTuner(tuners, list, preferences));
    }
    void TearDown() override {
        tuner.reset();
        ScannedBoxFixture::TearDown();
    }

    FakeTunerManager tuners;
    FakeViewPreferences preferences;
    std::unique_ptr<AppTuner> tuner;
};

}  // namespace

// Every channel-list type with every favourite list (-1: all), in service-list order.
TEST_F(TunerFixture, TwentyFiveViewsFollowTheirRules) {
    tuner->refreshViews();
    struct Case {
        AppChannelListType type;
        int list;
        const char* names;
    } cases[] = {
        {APP_CHANNEL_LIST_ALL, -1, "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {APP_CHANNEL_LIST_ALL, 0, "BBC ONE,Radio 4"},
        {APP_CHANNEL_LIST_ALL, 1, ""},
        {APP_CHANNEL_LIST_ALL, 2, "HD One,Text Data"},
        {APP_CHANNEL_LIST_ALL, 4, "Pay TV"},
        {APP_CHANNEL_LIST_TV, -1, "BBC ONE,HD One,Pay TV"},
        {APP_CHANNEL_LIST_TV, 0, "BBC ONE"},
        {APP_CHANNEL_LIST_TV, 2, "HD One"},
        {APP_CHANNEL_LIST_TV, 4, "Pay TV"},
        {APP_CHANNEL_LIST_RADIO, -1, "Radio 4,Radio X"},
        {APP_CHANNEL_LIST_RADIO, 0, "Radio 4"},
        {APP_CHANNEL_LIST_RADIO, 2, ""},
        {APP_CHANNEL_LIST_TEXT, -1, "Text Data"},
        {APP_CHANNEL_LIST_TEXT, 0, ""},
        {APP_CHANNEL_LIST_TEXT, 2, "Text Data"},
        {APP_CHANNEL_LIST_TEXT, 3, ""},
    };
    for (const Case& c : cases) {
        const ServiceListView* view = tuner->getHandleToView(c.list != -1, c.list, c.type, true);
        EXPECT_EQ(c.names, viewNames(view)) << "type " << c.type << " list " << c.list;
    }
    EXPECT_EQ(tuner->getHandleToView(false, 3, APP_CHANNEL_LIST_TV, true), tuner->getHandleToView(false, -1, APP_CHANNEL_LIST_TV, true));
    EXPECT_EQ(tuner->getAllServicesView(), tuner->getHandleToView(false, 0, APP_CHANNEL_LIST_ALL, true));
    EXPECT_EQ(nullptr, tuner->getHandleToView(true, 5, APP_CHANNEL_LIST_ALL, true));
    EXPECT_EQ(nullptr, tuner->getHandleToView(true, -1, APP_CHANNEL_LIST_ALL, true));
    EXPECT_EQ(nullptr, tuner->getHandleToView(false, 0, static_cast<AppChannelListType>(4), true));
    // With one tuner that never reports a transport stream the restricted view is empty.
    EXPECT_EQ("", viewNames(tuner->getHandleToView(false, 0, APP_CHANNEL_LIST_ALL, false)));
}

// A list, mode or type is taken only when its view holds a service; then it is stored and its
// view becomes current.
TEST_F(TunerFixture, ChoicesAreTakenOnlyWithANonEmptyViewAndStored) {
    tuner->initialiseViews();
    EXPECT_EQ(tuner->getAllServicesView(), tuner->getCurrentView());
    EXPECT_EQ(6, tuner->getFilterView()->size());
    EXPECT_EQ(&box->services, tuner->getUIServiceList());

    struct Step {
        const char* what;
        int argument;
        bool taken;
        const char* current;
    } steps[] = {
        {"type", APP_CHANNEL_LIST_TV, true, "BBC ONE,HD One,Pay TV"},
        {"list", 1, false, "BBC ONE,HD One,Pay TV"},  // list 1 is empty
        {"list", 2, true, "BBC ONE,HD One,Pay TV"},   // stored; favourite mode is off
        {"mode", 1, true, "HD One"},
        {"type", APP_CHANNEL_LIST_RADIO, false, "HD One"},  // no radio service in list 2
        {"list", 0, true, "BBC ONE"},
        {"type", APP_CHANNEL_LIST_RADIO, true, "Radio 4"},
        {"list", 4, false, "Radio 4"},
        {"list", 5, false, "Radio 4"},
        {"type", 4, false, "Radio 4"},
        {"mode", 0, true, "Radio 4,Radio X"},
        {"type", APP_CHANNEL_LIST_TEXT, true, "Text Data"},
        {"mode", 1, false, "Text Data"},  // list 0 holds no text service
    };
    for (const Step& s : steps) {
        const int stores = preferences.stores;
        const bool mode = preferences.mode;
        const int list = preferences.list, type = preferences.type;
        bool taken = false;
        if (std::string(s.what) == "type") taken = tuner->setChannelListType(static_cast<AppChannelListType>(s.argument));
        if (std::string(s.what) == "list") taken = tuner->setFavouritesList(s.argument);
        if (std::string(s.what) == "mode") taken = tuner->setFavouriteMode(s.argument != 0);
        EXPECT_EQ(s.taken, taken) << s.what << " " << s.argument;
        EXPECT_EQ(s.current, viewNames(tuner->getCurrentView())) << s.what << " " << s.argument;
        if (!s.taken) {
            EXPECT_EQ(stores, preferences.stores);
            EXPECT_EQ(mode, preferences.mode);
            EXPECT_EQ(list, preferences.list);
            EXPECT_EQ(type, preferences.type);
        } else {
            EXPECT_EQ(stores + 1, preferences.stores);
        }
    }
    EXPECT_EQ(APP_CHANNEL_LIST_TEXT, preferences.type);
    EXPECT_EQ(APP_CHANNEL_LIST_TEXT, tuner->getChannelListType());
    EXPECT_EQ(0, tuner->getFavouriteList());
    EXPECT_FALSE(tuner->isFavouriteModeOn());

    // With one favourites list only, the numbered lists above 0 are not offered.
    preferences.additional = false;
    EXPECT_FALSE(tuner->setFavouritesList(2));
    preferences.list = 2;
    EXPECT_EQ(0, tuner->getFavouriteList());
}

// The stored choices are applied when the views are made; a stored favourites list that lost
// its services gives way to the type's view, without changing what is stored.
TEST_F(TunerFixture, InitialiseViewsAppliesTheStoredChoices) {
    preferences.mode = true;
    preferences.list = 0;
    preferences.type = APP_CHANNEL_LIST_TV;
    tuner->initialiseViews();
    EXPECT_EQ("BBC ONE", viewNames(tuner->getCurrentView()));

    box->services.setInFavouriteList(box->indexOf("BBC ONE"), 0, false);
    tuner->initialiseViews();
    EXPECT_EQ("BBC ONE,HD One,Pay TV", viewNames(tuner->getCurrentView()));
    EXPECT_TRUE(preferences.mode);
    EXPECT_EQ(0, preferences.stores);

    preferences.type = 9;  // a stored value out of range counts as all services
    tuner->initialiseViews();
    EXPECT_EQ(APP_CHANNEL_LIST_ALL, tuner->getChannelListType());
}

// With two tuners, each on its own multiplex, the restricted view holds the services of both;
// it is used while no tuner is free unless the override is on.
TEST_F(TunerFixture, RestrictedViewWhileNoTunerIsFree) {
    tuners.tuners = 2;
    tuners.onStream[0] = {box->indexOf("BBC ONE"), box->indexOf("Radio 4")};
    tuners.onStream[1] = {box->indexOf("Text Data")};
    tuners.onStream[2] = {box->indexOf("Pay TV")};  // no such tuner
    preferences.type = APP_CHANNEL_LIST_TV;
    tuner->initialiseViews();
    const ServiceListView* restricted = tuner->getHandleToView(false, 0, APP_CHANNEL_LIST_TV, false);
    EXPECT_EQ("BBC ONE,Text Data,Radio 4", viewNames(restricted));

    tuner->setTunersFree(false);
    EXPECT_EQ(restricted, tuner->getCurrentView());
    tuner->overrideTunerStatus(true);
    EXPECT_EQ("BBC ONE,HD One,Pay TV", viewNames(tuner->getCurrentView()));
    EXPECT_EQ(tuner->getHandleToView(false, 0, APP_CHANNEL_LIST_TV, true), tuner->getHandleToView(false, 0, APP_CHANNEL_LIST_TV, false));
    tuner->overrideTunerStatus(false);
    EXPECT_EQ(restricted, tuner->getCurrentView());
    tuner->setTunersFree(true);
    EXPECT_EQ("BBC ONE,HD One,Pay TV", viewNames(tuner->getCurrentView()));

    // An empty restricted view is never made current.
    tuners.onStream.clear();
    tuner->initialiseViews();
    tuner->setTunersFree(false);
    EXPECT_EQ("BBC ONE,HD One,Pay TV", viewNames(tuner->getCurrentView()));
}

}  // namespace servicelistviewstest
