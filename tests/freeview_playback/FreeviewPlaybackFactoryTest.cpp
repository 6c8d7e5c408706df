// The recording profile's factory on a simulated fixed disk: when the bookings folder cannot be
// made, initialise fails and leaves the booking system as it was; once it can, both folders are
// made and the booking system starts.
#include "booking_system/BookingSystem.h"
#include "freeview_playback/FreeviewPlaybackFactory.h"
#include "tests/dvr/DvrIndexTestSupport.h"
#include "tests/support/FixedTimeKeeper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

class FreeviewPlaybackFactoryTest : public dvrindextest::DriveTest {};

}  // namespace

TEST_F(FreeviewPlaybackFactoryTest, AFolderThatCannotBeMadeFailsWithoutTouchingTheBookingSystem) {
    // A plain file where the storage folder belongs: no folder can be made below it.
    std::string blocker = platformPath("0,a:/DVR/STORAGE");
    FILE* file = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fclose(file);

    testsupport::FixedTimeKeeper clock(true, 1798761600);
    FreeviewPlaybackFactory factory(nullptr, nullptr, nullptr, &clock, nullptr, nullptr);
    std::unique_ptr<BookingSystem> bookings(factory.createBookingSystem());
    ASSERT_NE(nullptr, bookings.get());
    EXPECT_FALSE(factory.initialise(nullptr));
    EXPECT_FALSE(bookings->isInitialised());
    EXPECT_FALSE(exists("0,a:/DVR/STORAGE/BOOKINGS"));

    ASSERT_EQ(0, std::remove(blocker.c_str()));
    EXPECT_TRUE(factory.initialise(nullptr));
    EXPECT_TRUE(bookings->isInitialised());
    EXPECT_TRUE(exists("0,a:/DVR/STORAGE/BOOKINGS"));
    EXPECT_TRUE(exists("0,a:/DVR/STORAGE/BOOKBKUP"));
    factory.releaseBookingSystem();
}
