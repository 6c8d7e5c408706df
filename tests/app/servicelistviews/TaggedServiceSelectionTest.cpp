// The tag marks of a list editor over the scanned test broadcast, and the filter record's
// constructor.
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"

#include "app/servicelistviews/BuiltServiceListView.h"
#include "app/servicelistviews/ServiceListFilterType.h"
#include "app/servicelistviews/TaggedServiceSelection.h"

#include <gtest/gtest.h>

#include <vector>

namespace servicelistviewstest {

namespace {

// Checks that tags are kept per service index over the whole list, while the view only decides
// what "tag all" marks. The main test is one sequence in which each step starts from the tags the
// last one left, so its order matters. The filter record's test needs no box and runs without the
// fixture.
class TaggedServiceSelectionFixture : public ScannedBoxFixture {};

std::vector<int> taggedIndexes(const TaggedServiceSelection& tags, int size) {
    std::vector<int> tagged;
    // Runs from -1 to size inclusive, one step beyond each end, so a tag reported outside the list
    // would show up in the result.
    for (int i = -1; i <= size; ++i) {
        if (tags.isServiceTagged(i)) tagged.push_back(i);
    }
    return tagged;
}

}  // namespace

TEST_F(TaggedServiceSelectionFixture, TagsFollowTheCallsAndTheView) {
    BuiltServiceListView view(box->services);
    for (int index : {1, 3, 4}) view.appendService(index);
    TaggedServiceSelection tags(box->services, &view);
    // The size is that of the list, six, not of the three-service view.
    ASSERT_EQ(6, tags.size());
    EXPECT_TRUE(taggedIndexes(tags, 6).empty()) << "all clear at construction";
    EXPECT_FALSE(tags.areAnyServicesTagged());
    EXPECT_EQ(0, tags.numberOfTaggedServices());

    tags.tagService(0);
    tags.tagService(5);
    // Tagging 5 twice must count once: the total below is 2.
    tags.tagService(5);
    tags.tagService(-1);
    tags.tagService(6);
    EXPECT_EQ((std::vector<int>{0, 5}), taggedIndexes(tags, 6)) << "outside the list nothing is tagged";
    EXPECT_EQ(2, tags.numberOfTaggedServices());
    EXPECT_TRUE(tags.areAnyServicesTagged());
    tags.untagService(0);
    tags.untagService(6);
    EXPECT_EQ((std::vector<int>{5}), taggedIndexes(tags, 6));

    // "Tag all" leaves exactly the view's services tagged, the one tagged before included.
    tags.tagAllServicesInView();
    // Service 5 is not in the view, so its earlier tag is cleared.
    EXPECT_EQ((std::vector<int>{1, 3, 4}), taggedIndexes(tags, 6));
    EXPECT_EQ(3, tags.numberOfTaggedServices());

    // Service 3 leaves the list: 4's flag moves down to 3, the last place goes.
    tags.deleteIndex(3);
    EXPECT_EQ(5, tags.size());
    EXPECT_EQ((std::vector<int>{1, 3}), taggedIndexes(tags, 5));
    // An index past the end removes nothing.
    tags.deleteIndex(7);
    EXPECT_EQ(5, tags.size());

    tags.untagAllServices();
    EXPECT_FALSE(tags.areAnyServicesTagged());
    TaggedServiceSelection noView(box->services, nullptr);
    // Tagged first, so that the check below proves "tag all" clears old tags even with no view to
    // take new ones from.
    noView.tagService(2);
    noView.tagAllServicesInView();
    EXPECT_FALSE(noView.areAnyServicesTagged()) << "without a view, tag all leaves none tagged";
}

TEST(ServiceListFilterType, ConstructorFillsTheFieldsAndTheRememberedRowStartsAtZero) {
    ServiceListFilterType filter(false, 3, APP_CHANNEL_LIST_RADIO, APP_CAS_FREE, false, 'B', SERVICE_LIST_SORT_BY_NAME);
    EXPECT_FALSE(filter.allFavourites);
    EXPECT_EQ(3, filter.favouriteNumber);
    EXPECT_EQ(APP_CHANNEL_LIST_RADIO, filter.channelListType);
    EXPECT_EQ(APP_CAS_FREE, filter.caType);
    EXPECT_FALSE(filter.allLetters);
    EXPECT_EQ('B', filter.letter);
    EXPECT_EQ(SERVICE_LIST_SORT_BY_NAME, filter.sortOrder);
    // The remembered row is not a constructor argument; it starts at 0 with either constructor.
    EXPECT_EQ(0, filter.rememberedRow);
    ServiceListFilterType all;
    EXPECT_TRUE(all.allFavourites);
    EXPECT_TRUE(all.allLetters);
    EXPECT_EQ(0, all.rememberedRow);
}

}  // namespace servicelistviewstest
