// The views over the application's service list: position and index conversion, stepping over
// visible services with wrap, removal of a service, and the filter view's tests and name order.
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include "app/servicelistviews/BuiltServiceListView.h"
#include "app/servicelistviews/FilterServiceListView.h"

#include <gtest/gtest.h>

#include <string>

namespace servicelistviewstest {

namespace {

// Checks how a view, an ordered set of service indexes, maps onto the six services the base
// fixture scans in before each test. The first two tests fill a view by hand with chosen indexes,
// so positions and results are known numbers. The third lets a filter choose the services and
// compares their joined names. Each test gets a box of its own, so hiding services or marking
// favourites doesn't reach the next test.
class ServiceListViewFixture : public ScannedBoxFixture {};

}  // namespace

TEST_F(ServiceListViewFixture, ConvertsBetweenViewPositionsAndServiceIndexes) {
    BuiltServiceListView view(box->services);
    EXPECT_TRUE(view.isEmpty());
    EXPECT_EQ(-1, view.getNextVisibleService(0));
    EXPECT_EQ(-1, view.getPreviousVisibleService(0));
    for (int index : {4, 1, 3}) view.appendService(index);
    // An index of -1 is not stored: the size below is 3, not 4.
    view.appendService(-1);
    view.sortView();
    ASSERT_EQ(3, view.size());
    EXPECT_EQ(0, view.getLastSelected());
    struct Case {
        int position, serviceIndex;
    } cases[] = {{0, 1}, {1, 3}, {2, 4}, {3, -1}, {-1, -1}};
    // Positions 3 and -1 lie just outside the three entries. They give index -1, and the handle,
    // rsn and name must then equal what the list itself returns for -1.
    for (const Case& c : cases) {
        EXPECT_EQ(c.serviceIndex, view.getUIServiceListIndex(c.position)) << c.position;
        EXPECT_EQ(box->services.handle(c.serviceIndex), view.getServiceHandle(c.position));
        EXPECT_EQ(box->services.handle(c.serviceIndex), view.serviceHandle(c.position));
        EXPECT_EQ(box->services.rsn(c.serviceIndex), view.serviceRsn(c.position));
        EXPECT_TRUE(box->services.name(c.serviceIndex) == view.serviceName(c.position));
        // The way back is checked for real services only: position 3 gives index -1, but index -1
        // gives position -1, not 3.
        if (c.serviceIndex >= 0) {
            EXPECT_EQ(c.position, view.getViewIndex(c.serviceIndex));
        }
    }
    EXPECT_EQ(-1, view.getViewIndex(0));
    EXPECT_EQ(-1, view.getViewIndex(-1));
    // The first position at or after a service index.
    struct Next {
        int serviceIndex, position;
    } nexts[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {5, -1}};
    // The index asked for need not be in the view: 2 is absent, so the answer is position 1, which
    // holds index 3. Nothing follows index 5, hence -1.
    for (const Next& n : nexts) EXPECT_EQ(n.position, view.getNextServiceInViewWithUIService(n.serviceIndex)) << n.serviceIndex;
    // The service at position 1 (index 3) leaves the list: the later index moves down.
    view.setLastSelected(2);
    // The view goes from {1, 3, 4} to {1, 3}, where the 3 is the former index 4 renumbered. The
    // remembered position 2 would now be past the end and must become 1.
    view.removeViewIndex(1);
    ASSERT_EQ(2, view.size());
    EXPECT_EQ(1, view.getUIServiceListIndex(0));
    EXPECT_EQ(3, view.getUIServiceListIndex(1));
    EXPECT_EQ(1, view.getLastSelected());
    // A position past the end is ignored.
    view.removeViewIndex(5);
    EXPECT_EQ(2, view.size());
}

// Channel up and down step over services that are not visible and wrap round at both ends.
TEST_F(ServiceListViewFixture, StepsThroughVisibleServicesWrapping) {
    BuiltServiceListView view(box->services);
    // All six services are appended in order, so position and service index are the same number
    // throughout this test.
    for (int index = 0; index < 6; ++index) view.appendService(index);
    // The services are hidden after the view was filled and without a rebuild, so visibility has
    // to be read at the time of each step.
    box->services.legacyList().list()->setVisible(2, false);
    box->services.legacyList().list()->setVisible(5, false);
    struct Case {
        int from, next, previous;
    } cases[] = {{0, 1, 4}, {1, 3, 0}, {3, 4, 1}, {4, 0, 3}, {2, 3, 1}, {5, 0, 4}, {-1, 0, 4}, {6, 0, 4}};
    // With 2 and 5 hidden, 0, 1, 3 and 4 can be reached. From 4 the next step passes 5 and wraps
    // to 0. A start on a hidden service works too, and starts of -1 and 6 give the first visible
    // service going up and the last going down.
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, view.getNextVisibleService(c.from)) << c.from;
        EXPECT_EQ(c.previous, view.getPreviousVisibleService(c.from)) << c.from;
    }
    // One visible service: every step lands on it; none: -1.
    for (int index : {0, 1, 3}) box->services.legacyList().list()->setVisible(index, false);
    // The search has to come full round to its own start, as 4 is the only service left to find.
    EXPECT_EQ(4, view.getNextVisibleService(4));
    EXPECT_EQ(4, view.getPreviousVisibleService(0));
    box->services.legacyList().list()->setVisible(4, false);
    // With nothing visible the search must still end after one round.
    EXPECT_EQ(-1, view.getNextVisibleService(0));
    EXPECT_EQ(-1, view.getPreviousVisibleService(0));
}

// Each filter field narrows the view; HD and advanced-codec services count as television.
TEST_F(ServiceListViewFixture, FilterFieldsNarrowTheView) {
    // Lists are numbered from 0 here but from 1 in the filter, where 0 stands for all favourites:
    // list 1 is found below with favourite number 2, and list 0 with number 1.
    box->services.setInFavouriteList(box->indexOf("HD One"), 1, true);
    box->services.setInFavouriteList(box->indexOf("Radio X"), 1, true);
    box->services.setInFavouriteList(box->indexOf("BBC ONE"), 0, true);
    // A letter or favourite of 0 sets the matching "all" flag, so a case names only the fields it
    // narrows by.
    auto filter = [](AppChannelListType type, AppCASType ca, char letter, int favourite, ServiceListSortOrderType sort) {
        ServiceListFilterType f;
        f.channelListType = type;
        f.caType = ca;
        f.allLetters = letter == 0;
        f.letter = letter;
        f.allFavourites = favourite == 0;
        f.favouriteNumber = favourite;
        f.sortOrder = sort;
        return f;
    };
    const ServiceListSortOrderType byList = SERVICE_LIST_SORT_BY_LIST, byName = SERVICE_LIST_SORT_BY_NAME;
    struct Case {
        ServiceListFilterType filter;
        const char* names;
    } cases[] = {
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 0, 0, byList), "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {filter(APP_CHANNEL_LIST_TV, APP_CAS_ALL, 0, 0, byList), "BBC ONE,HD One,Pay TV"},
        {filter(APP_CHANNEL_LIST_RADIO, APP_CAS_ALL, 0, 0, byList), "Radio 4,Radio X"},
        {filter(APP_CHANNEL_LIST_TEXT, APP_CAS_ALL, 0, 0, byList), "Text Data"},
        {filter(APP_CHANNEL_LIST_TV, APP_CAS_FREE, 0, 0, byList), "BBC ONE,HD One"},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ENCRYPTED, 0, 0, byList), "Pay TV"},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 'R', 0, byList), "Radio 4,Radio X"},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 'h', 0, byList), "HD One"},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 'Q', 0, byList), ""},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 0, 2, byList), "HD One,Radio X"},
        {filter(APP_CHANNEL_LIST_TV, APP_CAS_ALL, 0, 2, byList), "HD One"},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 0, 1, byList), "BBC ONE"},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 0, 5, byList), ""},
        {filter(APP_CHANNEL_LIST_ALL, APP_CAS_ALL, 0, 0, byName), "BBC ONE,HD One,Pay TV,Radio 4,Radio X,Text Data"},
        {filter(APP_CHANNEL_LIST_TV, APP_CAS_ALL, 0, 0, byName), "BBC ONE,HD One,Pay TV"},
    };
    // One view serves all the cases, so each refresh must replace the earlier contents, also after
    // a case that left it empty.
    FilterServiceListView view(box->services);
    for (const Case& c : cases) {
        view.setFilter(c.filter);
        view.refresh();
        EXPECT_EQ(c.names, viewNames(&view)) << "type " << c.filter.channelListType << " ca " << c.filter.caType << " letter "
                                            << c.filter.letter << " favourite " << c.filter.favouriteNumber;
        // A refresh puts the selection on the first row, or on -1 when no service passed the
        // filter.
        EXPECT_EQ(view.isEmpty() ? -1 : 0, view.getLastSelected());
    }
    // Setting a filter alone does not rebuild the view.
    view.setFilter(filter(APP_CHANNEL_LIST_RADIO, APP_CAS_ALL, 0, 0, byList));
    // The three television services of the last case are still there; a rebuild for radio would
    // leave two.
    EXPECT_EQ(3, view.size());
    EXPECT_EQ(APP_CHANNEL_LIST_RADIO, view.getFilter().channelListType);
    // The list's indexes run from 0 to 5, so -1 and 6 test just outside both ends.
    EXPECT_FALSE(view.isServiceInView(-1));
    EXPECT_FALSE(view.isServiceInView(6));
}

}  // namespace servicelistviewstest
