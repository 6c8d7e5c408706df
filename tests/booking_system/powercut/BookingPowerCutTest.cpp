// Power cuts: a child process creates, changes, deletes and saves bookings, contents and
// transmission instances, and starts up over folders made to differ, while the porting layer's
// file calls kill it with SIGKILL at the n-th write, deletion or rename (the write at the cut torn
// in half), for every n in turn; a fresh start-up then finds every object saved before the cut
// in its last saved state (or the state being saved at the cut), none twice, and both folders
// equal.
#include "booking_system/BookingCollection.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/TxInstanceCollection.h"
#include "tests/booking_system/BookingTestSupport.h"
#include "tests/support/PowerCutChild.h"
#include "tests/booking_system/powercut/BookingJournal.h"
#include "tests/booking_system/powercut/BookingStates.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace bookingpowercuttest {

using bookingpowercut::BookingJournal;
using bookingpowercut::stateOf;
using bookingtest::BACKUP;
using bookingtest::BOOKINGS;

class BookingPowerCut : public bookingtest::BookingDriveTest {
protected:
    void clearFolders() {
        ASSERT_EQ(0, system(("rm -rf '" + platformPath(BOOKINGS) + "'/* '" + platformPath(BACKUP) + "'/*").c_str()));
    }
    // A fresh start-up; the state of every object found, by key.
    std::map<std::string, std::vector<std::string>> startUp() {
        std::map<std::string, std::vector<std::string>> found;
        int lastId = 0;
        auto next = [&] { return ++lastId; };
        IVRAFilePath bookingsFolder(BOOKINGS), backupFolder(BACKUP);
        EXPECT_TRUE(StorageHelper::copyMissingFiles(bookingsFolder, backupFolder));
        BookingCollection bookings(bookingsFolder, backupFolder, next);
        ContentCollection contents(bookingsFolder, backupFolder, next);
        TxInstanceCollection instances(bookingsFolder, backupFolder, next);
        int highest = 0;
        bookings.read(highest);
        contents.read(highest);
        instances.read(highest);
        for (int i = 0; i < bookings.getNumberOfBookings(); ++i)
            found["B:" + std::to_string(bookings.getBookingByIndex(i)->getId())].push_back(stateOf(*bookings.getBookingByIndex(i)));
        for (int i = 0; i < contents.getNumberOfContent(); ++i)
            found["C:" + std::to_string(contents.getContentByIndex(i)->getId())].push_back(stateOf(*contents.getContentByIndex(i)));
        for (int i = 0; i < instances.getNumberOfInstances(); ++i)
            found["T:" + std::to_string(instances.getTxInstanceByIndex(i)->getId())].push_back(stateOf(*instances.getTxInstanceByIndex(i)));
        return found;
    }
};

TEST_F(BookingPowerCut, AFreshStartUpFindsEverySavedObjectInItsLastSavedState) {
    bool finished = false;
    int cuts = 0;
    for (int cut = 0; cut < 400 && !finished; ++cut) {
        SCOPED_TRACE("killed at file change " + std::to_string(cut));
        clearFolders();
        std::string journalPath = platformPath("0,a:/journal");
        testsupport::runPowerCutChild(QUOLT_BOOKING_POWER_CUT_CHILD, cut, journalPath, finished, cuts);
        if (HasFatalFailure()) return;
        BookingJournal journal;
        ASSERT_TRUE(journal.load(journalPath));
        std::map<std::string, std::vector<std::string>> found = startUp();
        for (const auto& entry : found) {
            ASSERT_EQ(1u, entry.second.size()) << entry.first << " found twice";
            auto it = journal.states.find(entry.first);
            ASSERT_NE(journal.states.end(), it) << entry.first << " was never saved";
            EXPECT_EQ(1u, it->second.count(entry.second[0])) << entry.first << " holds \"" << entry.second[0] << "\"";
        }
        for (const auto& entry : journal.states) {
            if (entry.second.count("-") == 0) {
                EXPECT_EQ(1u, found.count(entry.first)) << entry.first << " is missing";
            }
        }
        std::vector<std::string> main = listFolder(BOOKINGS), backup = listFolder(BACKUP);
        EXPECT_EQ(main, backup);
        for (const std::string& name : main) {
            EXPECT_EQ(fileBytes(platformPath(BOOKINGS) + "/" + name), fileBytes(platformPath(BACKUP) + "/" + name)) << name;
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(cuts, 20);
}

}  // namespace bookingpowercuttest
