// The child of the booking power-cut test: on the fixed disk of the root folder that QUOLT_ROOT
// names (plugged in by the test), it creates, changes, deletes and saves bookings, contents and
// transmission instances and starts up again over folders it made to differ, while the porting
// layer's file calls end the process with SIGKILL at the n-th write, deletion or rename. What it
// has committed goes to the journal file as it goes.
//   booking_power_cut_child <n> <journal>
// Exit status 0 when every operation ran before the n-th file change, 2 for bad arguments, 3 when
// the drive did not come up, 4 when an operation failed without a cut.
#include "booking_system/BookingCollection.h"
#include "booking_system/BookingStorage.h"
#include "booking_system/ContentStorage.h"
#include "ivra/IVRADirectoryIterator.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/DeletionHelper.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/TxInstanceCollection.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/support/FixedDriveProfile.h"
#include "tests/booking_system/powercut/BookingJournal.h"
#include "tests/booking_system/powercut/BookingStates.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bookingpowercut::BookingJournal;
using bookingpowercut::stateOf;

const char CHILD_BOOKINGS[] = "0,a:/DVR/STORAGE/BOOKINGS";
const char CHILD_BACKUP[] = "0,a:/DVR/STORAGE/BOOKBKUP";
const char ABSENT[] = "-";


std::string platformOf(const IVRAFilePath& path) {
    char platform[ZAZ_FS_PATH_SIZE] = {0};
    ZAZ_FsFilespecToPlatformPath(path.getRawPath(), platform);
    return platform;
}

class Child {
public:
    explicit Child(const std::string& journalPath) : m_journalPath(journalPath) { startUp(); }

    // A change of one object: both states acceptable while it runs, then only the new one.
    template <typename F>
    bool change(const std::string& key, const std::string& before, const std::string& after, F operation) {
        m_journal.states[key] = {before, after};
        m_journal.save(m_journalPath);
        bool ok = operation();
        if (!ok) return false;
        m_journal.states[key] = {after};
        m_journal.save(m_journalPath);
        return true;
    }
    // Several objects changing in one operation.
    template <typename F>
    bool changeAll(const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& keys, F operation) {
        for (const auto& k : keys) m_journal.states[k.first] = {k.second.first, k.second.second};
        m_journal.save(m_journalPath);
        if (!operation()) return false;
        for (const auto& k : keys) m_journal.states[k.first] = {k.second.second};
        m_journal.save(m_journalPath);
        return true;
    }

    // Start-up: missing files copied both ways, everything read and cross-referenced.
    bool startUp() {
        m_transmissions.reset();
        m_contents.reset();
        m_bookings.reset();
        IVRAFilePath bookings(CHILD_BOOKINGS), backup(CHILD_BACKUP);
        auto next = [this] { return ++m_lastId; };
        m_bookings.reset(new BookingCollection(bookings, backup, next));
        m_contents.reset(new ContentCollection(bookings, backup, next));
        m_transmissions.reset(new TxInstanceCollection(bookings, backup, next));
        bool copied = StorageHelper::copyMissingFiles(bookings, backup);
        int highest = 0;
        m_bookings->read(highest);
        m_contents->read(highest);
        m_transmissions->read(highest);
        if (highest > m_lastId) m_lastId = highest;
        m_contents->crossReferenceTxInstances(*m_transmissions);
        m_bookings->crossReferenceBookings(*m_contents);
        return copied;
    }

    bool createBooking(const std::string& crid, const std::string& name, Booking*& out) {
        std::string key = "B:" + std::to_string(m_lastId + 1);
        return change(key, ABSENT, name + "|1", [&] {
            out = m_bookings->createBooking(crid.c_str(), true, name.c_str(), "", Guidance(), 2, false, Booking::SHOWN, true, 120, 0, nullptr);
            return out != nullptr;
        });
    }
    bool createContent(const std::string& crid, Booking* booking, Content*& out) {
        std::string key = "C:" + std::to_string(m_lastId + 1);
        return change(key, ABSENT, crid + "|0", [&] {
            out = m_contents->createContent(crid.c_str(), Content::SINGLE_INSTANCE, booking);
            // The booking now lists the content: saved as the booking system saves after a change.
            return out != nullptr && (booking == nullptr || booking->save());
        });
    }
    bool createInstance(const std::string& location, const char* name, Content* content, TxInstance*& out) {
        std::string key = "T:" + std::to_string(m_lastId + 1);
        ArrayOfCarouselDvbLocatorPtr locators;
        TxInstanceCollection::createDvbLocators(UString(location.c_str()), locators);
        std::string state = name;
        for (size_t i = 0; i < locators.size(); ++i) state += "|-1";
        for (CarouselDvbLocator* l : locators) delete l;
        return change(key, ABSENT, state, [&] {
            if (m_transmissions->createTxInstance(UString(location.c_str()), DateTime(1394049600), name, "", content) != TxInstanceCollection::DONE)
                return false;
            out = m_transmissions->getTxInstanceByIndex(m_transmissions->getNumberOfInstances() - 1);
            return out != nullptr && (content == nullptr || content->save());
        });
    }

    bool run() {
        Booking* b1 = nullptr;
        Content* c1 = nullptr;
        TxInstance* t1 = nullptr;
        std::string group = "#1,dvb://233a.1004.1044;10@2014-03-05T20:00:00Z--PT00H30M00S,dvb://233a.1004.1044;11@2014-03-05T21:00:00Z--PT00H30M00S";
        if (!createBooking("crid://pc/b1", "First", b1) || !createContent("crid://pc/c1", b1, c1)) return false;
        if (!createInstance(group, "Film", c1, t1)) return false;
        // Changes saved one object at a time.
        std::string before = stateOf(*b1);
        b1->setStatus(Booking::STATUS_LOCATED);
        if (!change("B:" + std::to_string(b1->getId()), before, stateOf(*b1), [&] { return b1->save(); })) return false;
        before = stateOf(*t1);
        t1->setReminderId(120, t1->events()[0].locator);
        if (!change("T:" + std::to_string(t1->getId()), before, stateOf(*t1), [&] { return t1->save(); })) return false;
        Booking* b2 = nullptr;
        Content* c2 = nullptr;
        TxInstance* t2 = nullptr;
        if (!createBooking("crid://pc/b2", "Second", b2) || !createContent("crid://pc/c2", b2, c2)) return false;
        if (!createInstance("dvb://233a.1004.1045;20@2014-03-05T22:00:00Z--PT00H30M00S", "News", c2, t2)) return false;

        // Folders made to differ behind the system's back (no file call of the porting layer, so
        // no cut): a backup file missing, a main file broken; then a start-up mends them.
        int b1Id = b1->getId(), c1Id = c1->getId(), b2Id = b2->getId(), c2Id = c2->getId(), t2Id = t2->getId();
        std::string b1Backup = platformOf(IVRAFilePath(IVRAFilePath(CHILD_BACKUP), nameOf("B", b1Id).c_str()));
        unlink(b1Backup.c_str());
        std::string c1Main = platformOf(IVRAFilePath(IVRAFilePath(CHILD_BOOKINGS), nameOf("C", c1Id).c_str()));
        if (FILE* f = std::fopen(c1Main.c_str(), "r+b")) {
            std::fseek(f, 44, SEEK_SET);
            std::fputc('!', f);
            std::fclose(f);
        }
        if (!startUp()) return false;

        // A booking deleted with its content and instance.
        b2 = m_bookings->getBookingById(b2Id);
        if (b2 == nullptr) return false;
        DeletionHelper deletion;
        std::string t2Key = "T:" + std::to_string(t2Id);
        if (!changeAll({{"B:" + std::to_string(b2Id), {stateOf(*b2), ABSENT}},
                        {"C:" + std::to_string(c2Id), {stateOf(*m_contents->getContentById(c2Id)), ABSENT}},
                        {t2Key, {stateOf(*m_transmissions->getTxInstanceById(t2Id)), ABSENT}}},
                       [&] { return m_bookings->deleteBooking(*m_contents, *m_transmissions, deletion, "crid://pc/b2"); }))
            return false;
        c1 = m_contents->getContentById(c1Id);
        if (c1 == nullptr) return false;
        before = stateOf(*c1);
        c1->addParentCrid("crid://pc/series");
        if (!change("C:" + std::to_string(c1Id), before, stateOf(*c1), [&] { return c1->save(); })) return false;
        Booking* b3 = nullptr;
        if (!createBooking("crid://pc/b3", "Third \xc3\xa9", b3)) return false;
        (void)b1Id;
        return true;
    }

private:
    // The file name of an object, found by reading the folder's files of that kind.
    std::string nameOf(const char* kind, int id) {
        std::vector<std::string> names;
        const char* pattern = kind[0] == 'B' ? "*.buk" : "*.cnt";
        IVRAFilePath folder(CHILD_BOOKINGS);
        for (IVRADirectoryIterator it(folder, UString(pattern)); it.isValid(); it.next()) {
            names.push_back(it.info().name().charArray());
        }
        for (const std::string& name : names) {
            std::vector<unsigned char> bytes;
            if (!StorageHelper::readWholeFile(IVRAFilePath(IVRAFilePath(CHILD_BOOKINGS), name.c_str()), bytes)) continue;
            if (kind[0] == 'B') {
                Booking b(0, nullptr);
                if (BookingStorage::decode(bytes, b) && b.getId() == id) return name;
            } else {
                Content c(0, nullptr);
                if (ContentStorage::decode(bytes, c) && c.getId() == id) return name;
            }
        }
        return "";
    }

    std::string m_journalPath;
    BookingJournal m_journal;
    int m_lastId = 0;
    std::unique_ptr<BookingCollection> m_bookings;
    std::unique_ptr<ContentCollection> m_contents;
    std::unique_ptr<TxInstanceCollection> m_transmissions;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int cut = std::atoi(argv[1]);
    std::string path = argv[2];
    if (!testsupport::startOnOneFixedDrive()) return 3;
    BookingJournal empty;
    empty.save(path);
    Child child(path);
    zaz_fs_set_cut_kills(true);
    zaz_fs_set_cut_countdown(cut);
    bool finished = child.run();
    zaz_fs_set_cut_countdown(-1);
    // Out at once: no destructor writes anything after the last operation.
    std::_Exit(finished ? 0 : 4);
}
