// The booking files: the record coding and checks, file names, the python reader (struct and
// crcmod) against every record written, a seeded round trip of whole collections, and the pair
// of files: safe replacement, a good main file mending its backup and a good backup its main
// file, and the limits on file size.
#include "booking_system/Booking.h"
#include "booking_system/BookingCollection.h"
#include "booking_system/BookingStorage.h"
#include "booking_system/Content.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/ContentStorage.h"
#include "booking_system/StorageHelper.h"
#include "booking_system/TxInstanceCollection.h"
#include "booking_system/TxInstanceStorage.h"
#include "tests/booking_system/BookingTestSupport.h"
#include "utilities/QuoltCrc.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>

namespace bookingfilestest {

using bookingtest::BACKUP;
using bookingtest::BOOKINGS;
using bookingtest::hexOf;
using bookingtest::readWithPeer;

const unsigned FILES_BASE_TIME = 1394049600;  // 2014-03-05 20:00:00

TEST(BookingFilesCrc, NineDigitsGiveTheMpegCrc) {
    const unsigned char digits[] = "123456789";
    EXPECT_EQ(0x0376E6E7ul, Quolt_CalculateCrcValue(0xFFFFFFFFul, digits, 9));
}

TEST(BookingFilesRecords, RecordsNeedTheirTagWidthAndRoom) {
    unsigned char buffer[16];
    unsigned char* end = buffer + sizeof buffer;
    unsigned char* p = StorageHelper::addToBuffer(buffer, end, 6, static_cast<uint8_t>(7));
    p = StorageHelper::addToBuffer(p, end, 27, static_cast<uint16_t>(0x1234));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(nullptr, StorageHelper::addToBuffer(p, end, 1, "too long"));
    const unsigned char expected[] = {0, 6, 0, 1, 7, 0, 27, 0, 2, 0x12, 0x34};
    EXPECT_EQ(0, std::memcmp(expected, buffer, sizeof expected));
    uint8_t byte = 0;
    uint16_t word = 0;
    uint32_t wide = 0;
    const unsigned char* q = StorageHelper::parse(buffer, p, 6, byte);
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(7, byte);
    EXPECT_EQ(nullptr, StorageHelper::parse(q, p, 28, word));   // other tag
    EXPECT_EQ(nullptr, StorageHelper::parse(q, p, 27, wide));   // other width
    EXPECT_EQ(nullptr, StorageHelper::parse(q, p - 1, 27, word));  // runs past the end
    ASSERT_EQ(p, StorageHelper::parse(q, p, 27, word));
    EXPECT_EQ(0x1234, word);
    char* text = nullptr;
    unsigned char textBuffer[16];
    unsigned char* t = StorageHelper::addToBuffer(textBuffer, textBuffer + sizeof textBuffer, 4, UString("\xc3\xa9t\xc3\xa9"));
    ASSERT_EQ(textBuffer + 9, t);
    ASSERT_EQ(t, StorageHelper::parse(textBuffer, t, 4, text));
    EXPECT_STREQ("\xc3\xa9t\xc3\xa9", text);
    delete[] text;
}

// A file of the given body between header and CRC record.
std::vector<unsigned char> bookingFile(const std::vector<unsigned char>& body) {
    std::vector<unsigned char> file;
    StorageHelper::appendHeader(file, 'B', 1);
    file.insert(file.end(), body.begin(), body.end());
    StorageHelper::appendCrc(file);
    return file;
}

TEST(BookingFilesRecords, FilesOf48BytesOrLessAreRefused) {
    EXPECT_EQ(48u, bookingFile({}).size());
    EXPECT_EQ(0, StorageHelper::checkFile(bookingFile({}).data(), 48, "B", 1));
    std::vector<unsigned char> one = bookingFile({0, 6, 0, 1, 3});
    ASSERT_EQ(53u, one.size());
    EXPECT_EQ('B', StorageHelper::checkFile(one.data(), 53, "B", 1));
    Booking b(0, nullptr);
    ASSERT_TRUE(BookingStorage::decode(one, b));
    EXPECT_EQ(3, b.getBookingPriority());
    std::vector<unsigned char> bad = one;
    bad[44] ^= 1;
    EXPECT_EQ(0, StorageHelper::checkFile(bad.data(), 53, "B", 1));
    EXPECT_EQ(0, StorageHelper::checkFile(one.data(), 53, "C", 1));
    EXPECT_EQ(0, StorageHelper::checkFile(one.data(), 53, "B", 2));
    // A record that claims more than the file holds.
    std::vector<unsigned char> lying = bookingFile({0, 1, 0, 9, 'a'});
    EXPECT_FALSE(BookingStorage::decode(lying, b));
}

class BookingFiles : public bookingtest::BookingDriveTest {
protected:
    int nextId() { return ++m_lastId; }
    int m_lastId = 0;
};

TEST_F(BookingFiles, NewFileNamesAreSixHexDigitsAHyphenAndFour) {
    IVRAFilePath folder(BOOKINGS), path;
    ASSERT_TRUE(StorageHelper::generateUniquePath(folder, "", ".buk", path));
    EXPECT_TRUE(std::regex_match(path.getRawFilename(), std::regex("[0-9a-f]{6}-0000\\.buk"))) << path.getRawFilename();
    bookingtest::BookingDriveTest::writeBytes(platformPath(path), "x");
    IVRAFilePath second;
    ASSERT_TRUE(StorageHelper::generateUniquePath(folder, "", ".buk", second));
    EXPECT_NE(path, second);
    EXPECT_FALSE(StorageHelper::generateUniquePath(IVRAFilePath(), "", ".buk", second));
}

TEST_F(BookingFiles, FilesLargerThan16KiBAreNotRead) {
    IVRAFilePath path(IVRAFilePath(BOOKINGS), "big.buk");
    std::vector<unsigned char> bytes;
    writeBytes(platformPath(path), std::string(StorageHelper::MAXIMUM_FILE_SIZE, 'x'));
    EXPECT_TRUE(StorageHelper::readWholeFile(path, bytes));
    EXPECT_EQ(StorageHelper::MAXIMUM_FILE_SIZE, bytes.size());
    writeBytes(platformPath(path), std::string(StorageHelper::MAXIMUM_FILE_SIZE + 1, 'x'));
    EXPECT_FALSE(StorageHelper::readWholeFile(path, bytes));
    EXPECT_FALSE(StorageHelper::readWholeFile(IVRAFilePath(IVRAFilePath(BOOKINGS), "missing.buk"), bytes));
}

std::string hexText(const char* text) { return hexOf(UString(text)); }

TEST_F(BookingFiles, ThePythonReaderAgreesWithEveryBookingAndContentRecord) {
    BookingCollection bookings(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
    ContentCollection contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
    Booking* b = bookings.createBooking("crid://bbc.co.uk/series/\xc3\xa9t\xc3\xa9", true, "Nom", "", Guidance(), 3, true,
                                        Booking::SHOWN_REPEATING, false, 300, 0xA5A5A5A5u, nullptr);
    ASSERT_NE(nullptr, b);
    Content* c = contents.createContent("crid://bbc.co.uk/ep1", Content::ALL_INSTANCES, b);
    ASSERT_NE(nullptr, c);
    c->addParentCrid("crid://bbc.co.uk/series");
    c->addParentCrid("crid://bbc.co.uk/group");
    ASSERT_TRUE(bookings.save());
    ASSERT_TRUE(contents.save());
    std::vector<std::string> names = listFolder(BOOKINGS);
    ASSERT_EQ(2u, names.size());
    std::string buk = names[0].find(".buk") != std::string::npos ? names[0] : names[1];
    std::string cnt = names[0].find(".cnt") != std::string::npos ? names[0] : names[1];
    bookingtest::PeerOutput out = readWithPeer(platformPath(BOOKINGS) + "/" + buk);
    ASSERT_EQ(0, out.status);
    EXPECT_EQ("B", out.kind);
    std::vector<std::pair<int, std::string>> expected = {
        {9, "2"}, {10, "0"}, {6, "3"}, {11, "1"}, {22, "1"}, {23, "1"}, {24, std::to_string(b->getId())}, {36, "0"}, {40, "300"},
        {17, "4294967295"}, {43, std::to_string(0xA5A5A5A5u)}, {4, hexOf(b->getCridReference())}, {1, hexText("Nom")},
        {25, std::to_string(c->getId())}};
    EXPECT_EQ(expected, out.records);
    out = readWithPeer(platformPath(BOOKINGS) + "/" + cnt);
    ASSERT_EQ(0, out.status);
    EXPECT_EQ("C", out.kind);
    expected = {{26, "1"}, {27, "1"}, {11, "1"}, {25, std::to_string(c->getId())}, {4, hexText("crid://bbc.co.uk/ep1")},
                {29, hexText("crid://bbc.co.uk/series")}, {29, hexText("crid://bbc.co.uk/group")}};
    EXPECT_EQ(expected, out.records);
    // The backup holds the same bytes.
    EXPECT_EQ(fileBytes(platformPath(BOOKINGS) + "/" + buk), fileBytes(platformPath(BACKUP) + "/" + buk));
}

TEST_F(BookingFiles, ThePythonReaderAgreesWithEveryInstanceRecordAndTheEarlierLayoutIsRead) {
    bookingtest::ServiceHostScope services;
    TxInstanceCollection instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
    UString group("#5,dvb://233a.1004.1044;d3f@2014-03-05T20:00:00Z--PT00H30M00S,dvb://233a.1004.1044;d40@2014-03-05T21:00:00Z--PT00H30M00S");
    ASSERT_EQ(TxInstanceCollection::DONE, instances.createTxInstance(group, DateTime(FILES_BASE_TIME - 60), "Part", "Desc", nullptr));
    ASSERT_EQ(1, instances.getNumberOfInstances());
    TxInstance* t = instances.getTxInstanceByIndex(0);
    ASSERT_EQ(2u, t->events().size());
    t->setReminderId(101, t->events()[1].locator);
    t->setRecordingId(77, t->events()[0].locator);
    t->setServiceProvider("BBC");
    ASSERT_TRUE(t->save());
    std::vector<std::string> names = listFolder(BOOKINGS);
    ASSERT_EQ(1u, names.size());
    bookingtest::PeerOutput out = readWithPeer(platformPath(BOOKINGS) + "/" + names[0]);
    ASSERT_EQ(0, out.status);
    EXPECT_EQ("S", out.kind);
    std::vector<std::pair<int, std::string>> expected = {
        {27, "0"}, {28, std::to_string(t->getId())}, {39, "0"}, {11, std::to_string(t->getStatus())},
        {37, hexText("Part")}, {38, hexText("Desc")}, {41, hexText("BBC")},
        {42, "77 -1 0"}, {30, ""}, {14, hexText("dvb://233A.1004.1044;0D3F@2014-03-05T20:00:00Z--PT00H30M00S")},
        {42, "0 101 0"}, {30, ""}, {14, hexText("dvb://233A.1004.1044;0D40@2014-03-05T21:00:00Z--PT00H30M00S")}};
    EXPECT_EQ(expected, out.records);

    // A file of the earlier layout made by the python writer: one event, recording id 0.
    std::string txi = platformPath(BOOKINGS) + "/0a0b0c-0000.txi";
    std::string command = "/usr/bin/python3 '" + bookingtest::peerScript() + "' make-txi '" + txi +
                          "' 900 55 0x233a 0x1004 0x1044 0xd3f 0xDD91 0x200000 1800 'Old \xc3\xa9'";
    ASSERT_EQ(0, system(command.c_str()));
    TxInstanceCollection again(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
    int highest = 0;
    ASSERT_TRUE(again.read(highest));
    EXPECT_EQ(900, highest);
    ASSERT_EQ(2, again.getNumberOfInstances());
    TxInstance* old = again.getTxInstanceById(900);
    ASSERT_NE(nullptr, old);
    ASSERT_EQ(1u, old->events().size());
    EXPECT_EQ(55, old->events()[0].reminderId);
    EXPECT_EQ(0, old->events()[0].recordingId);
    EXPECT_STREQ("dvb://233A.1004.1044;0D3F@2014-03-05T20:00:00Z--PT00H30M00S", old->events()[0].locator.asURL().charArray());
    EXPECT_STREQ("Old \xc3\xa9", old->getNameReference().charArray());
    // Its next save writes the current layout under the same name.
    old->setServiceProvider("x");
    ASSERT_TRUE(old->save());
    EXPECT_EQ("S", readWithPeer(txi).kind);
    // Version 1 of the earlier layout is refused.
    std::string bytes = fileBytes(txi);
    command = "/usr/bin/python3 '" + bookingtest::peerScript() + "' make-txi '" + txi + "' 901 55 1 2 3 4 0xDC79 0 60 x";
    ASSERT_EQ(0, system(command.c_str()));
    bytes = fileBytes(txi);
    bytes[3] = 1;
    writeBytes(txi, bytes);
    TxInstance refused(0, nullptr);
    std::vector<unsigned char> raw(bytes.begin(), bytes.end());
    EXPECT_FALSE(TxInstanceStorage::decode(raw, refused));
}

TEST_F(BookingFiles, ABookingKeepsAtMost512ContentIdsAndNoEmptyTexts) {
    Booking b(7, new BookingStorage(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), "000001-0000.buk"));
    ASSERT_TRUE(b.initialise("crid://x/y", true, "", "", Guidance(), 120, nullptr, 1, false, Booking::SHOWN, true, 0));
    std::vector<std::unique_ptr<Content>> contents;
    for (int i = 0; i < 600; ++i) {
        contents.emplace_back(new Content(1000 + i, nullptr));
        b.associateContent(contents.back().get(), false);
    }
    ASSERT_TRUE(b.save());
    bookingtest::PeerOutput out = readWithPeer(platformPath(BOOKINGS) + "/000001-0000.buk");
    ASSERT_EQ(0, out.status);
    int ids = 0;
    for (const auto& r : out.records) {
        EXPECT_NE(1, r.first);
        EXPECT_NE(2, r.first);
        ids += r.first == 25;
    }
    EXPECT_EQ(512, ids);
    Booking back(0, new BookingStorage(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), "000001-0000.buk"));
    int highest = 0;
    ASSERT_TRUE(back.read(highest));
    EXPECT_EQ(512u, back.getContentIdsReference().size());
    EXPECT_TRUE(back.getBookingNameReference().isEmpty());
    EXPECT_EQ(7, highest);
}

// A text of n bytes of two-byte characters (and one ASCII byte when n is odd).
UString utf8Text(std::mt19937& random, unsigned n) {
    std::string s;
    while (s.size() + 2 <= n) {
        unsigned code = 0xA0 + random() % 0x500;
        s += static_cast<char>(0xC0 | code >> 6);
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    if (s.size() < n) s += 'a';
    return UString(s.c_str());
}

// One line per object of everything the round trip must keep.
std::string describeBooking(const Booking* b) {
    std::string s = std::string(b->getCridReference().charArray()) + "|" + b->getBookingNameReference().charArray() + "|" +
                    b->getBookingDescriptionReference().charArray() + "|" + std::to_string(b->getBookingPriority()) + "|" +
                    std::to_string(b->getShowBooking()) + std::to_string(b->isShowContent()) + std::to_string(b->isReplaceContent()) +
                    std::to_string(b->isUIAppBooked()) + "|" + std::to_string(b->getMaxMissedDurationSecs()) + "|" +
                    std::to_string(b->userFlags()) + "|" + std::to_string(b->getStatus());
    for (const Content* c : b->getContentPtrArrayReference()) s += "|c" + std::to_string(c->getId());
    return s;
}
std::string describeContent(const Content* c) {
    std::string s = c->getCridReference().charArray();
    s += "|" + std::to_string(c->getStatus()) + "|" + std::to_string(c->getBookingRefcount()) + "|" + std::to_string(c->getAcquireContentType());
    for (const AnyTxInstance* t : c->getTxInstancePtrReference()) s += "|t" + std::to_string(t->getId());
    for (const TvaCrid* p : c->getParentCridsReference()) s += "|p" + std::string(p->getCridReference().charArray());
    return s;
}
std::string describeInstance(const TxInstance* t) {
    std::string s = std::string(t->getNameReference().charArray()) + "|" + t->getDescriptionReference().charArray() + "|" +
                    std::to_string(t->getGenre()) + "|" + std::to_string(t->getStatus()) + "|" + std::to_string(t->getContentRefcount());
    for (const TxInstance::Event& e : t->events())
        s += "|" + std::to_string(e.reminderId) + "," + std::to_string(e.recordingId) + "," + e.locator.asURL().charArray();
    return s;
}

TEST_F(BookingFiles, SeededCollectionsRoundTripWithTheirReferences) {
    bookingtest::ServiceHostScope services;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        system(("rm -f '" + platformPath(BOOKINGS) + "'/* '" + platformPath(BACKUP) + "'/*").c_str());
        m_lastId = 0;
        std::map<int, std::string> bookingsSeen, contentsSeen, instancesSeen;
        {
            BookingCollection bookings(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
            ContentCollection contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
            TxInstanceCollection instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
            for (int i = 0; i < 6; ++i) {
                // Texts at their limits: a booking's texts fill their 4096-byte buffer less the
                // record head, but all of them together stay within the readers' 16 KiB.
                unsigned nameLength = i == 0 ? 4092 : random() % 40;
                std::string crid = "crid://seed" + std::to_string(seed) + "/b" + std::to_string(i);
                Booking* b = bookings.createBooking(crid.c_str(), random() % 2 == 0, utf8Text(random, nameLength).charArray(),
                                                    utf8Text(random, i == 1 ? 4092 : random() % 60).charArray(), Guidance(),
                                                    1 + random() % 3, random() % 2 == 0,
                                                    static_cast<Booking::ShowBooking>(random() % 3), random() % 2 == 0,
                                                    static_cast<int>(random() % 1000), random(), nullptr);
                ASSERT_NE(nullptr, b);
                for (int j = 0; j < 3; ++j) {
                    std::string ccrid = crid + "/c" + std::to_string(j);
                    Content* c = contents.createContent(ccrid.c_str(), static_cast<Content::AcquireContentType>(random() % 2), b);
                    ASSERT_NE(nullptr, c);
                    c->addParentCrid(crid.c_str());
                    for (int k = 0; k < 5; ++k) {
                        unsigned start = FILES_BASE_TIME + static_cast<unsigned>(i * 100000 + j * 10000 + k * 1000);
                        char text[200];
                        std::snprintf(text, sizeof text, "#1,dvb://233a.1004.%x;%x@2014-03-05T20:00:00Z--PT00H30M00S",
                                      0x1000 + i, 1 + i * 100 + j * 10 + k);
                        (void)start;
                        std::string location = text;
                        if (k == 4) {
                            // A split event: two parts in one instance.
                            std::snprintf(text, sizeof text, ",dvb://233a.1004.%x;%x@2014-03-05T21:00:00Z--PT00H30M00S", 0x1000 + i,
                                          500 + i * 100 + j * 10 + k);
                            location += text;
                        }
                        UString name = utf8Text(random, k == 0 && i == 0 ? 1020 : random() % 30);
                        ASSERT_EQ(TxInstanceCollection::DONE,
                                  instances.createTxInstance(UString(location.c_str()), DateTime(FILES_BASE_TIME - 60), name.charArray(),
                                                             "d", c));
                    }
                }
            }
            for (int i = 0; i < instances.getNumberOfInstances(); ++i) {
                TxInstance* t = instances.getTxInstanceByIndex(i);
                t->setReminderId(static_cast<int>(random() % 500), t->events()[0].locator);
                t->setGenre(static_cast<unsigned short>(random()));
            }
            ASSERT_TRUE(bookings.save());
            ASSERT_TRUE(contents.save());
            ASSERT_TRUE(instances.save());
            for (int i = 0; i < bookings.getNumberOfBookings(); ++i)
                bookingsSeen[bookings.getBookingByIndex(i)->getId()] = describeBooking(bookings.getBookingByIndex(i));
            for (int i = 0; i < contents.getNumberOfContent(); ++i)
                contentsSeen[contents.getContentByIndex(i)->getId()] = describeContent(contents.getContentByIndex(i));
            for (int i = 0; i < instances.getNumberOfInstances(); ++i)
                instancesSeen[instances.getTxInstanceByIndex(i)->getId()] = describeInstance(instances.getTxInstanceByIndex(i));
        }
        BookingCollection bookings(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
        ContentCollection contents(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
        TxInstanceCollection instances(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), [this] { return nextId(); });
        int highest = 0;
        ASSERT_TRUE(bookings.read(highest));
        ASSERT_TRUE(contents.read(highest));
        ASSERT_TRUE(instances.read(highest));
        EXPECT_EQ(m_lastId, highest);
        contents.crossReferenceTxInstances(instances);
        bookings.crossReferenceBookings(contents);
        ASSERT_EQ(bookingsSeen.size(), static_cast<size_t>(bookings.getNumberOfBookings()));
        ASSERT_EQ(contentsSeen.size(), static_cast<size_t>(contents.getNumberOfContent()));
        ASSERT_EQ(instancesSeen.size(), static_cast<size_t>(instances.getNumberOfInstances()));
        for (int i = 0; i < bookings.getNumberOfBookings(); ++i) {
            EXPECT_EQ(bookingsSeen[bookings.getBookingByIndex(i)->getId()], describeBooking(bookings.getBookingByIndex(i)));
            EXPECT_FALSE(bookings.getBookingByIndex(i)->isChanged());
        }
        for (int i = 0; i < contents.getNumberOfContent(); ++i)
            EXPECT_EQ(contentsSeen[contents.getContentByIndex(i)->getId()], describeContent(contents.getContentByIndex(i)));
        for (int i = 0; i < instances.getNumberOfInstances(); ++i)
            EXPECT_EQ(instancesSeen[instances.getTxInstanceByIndex(i)->getId()], describeInstance(instances.getTxInstanceByIndex(i)));
    }
}

TEST_F(BookingFiles, ABookingLargerThanTheReadersTakeIsNotSaved) {
    Booking b(7, new BookingStorage(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), "000002-0000.buk"));
    std::string big(4092, 'n');
    std::string crid = "crid://x/" + std::string(4083, 'c');
    ASSERT_TRUE(b.initialise(crid.c_str(), true, big.c_str(), big.c_str(), Guidance(), 120, nullptr, 1, false, Booking::SHOWN, true, 0));
    std::vector<std::unique_ptr<Content>> contents;
    for (int i = 0; i < 512; ++i) {
        contents.emplace_back(new Content(1000 + i, nullptr));
        b.associateContent(contents.back().get(), false);
    }
    EXPECT_FALSE(b.save());
    EXPECT_TRUE(listFolder(BOOKINGS).empty());
    // A name one byte over its buffer fails too.
    Booking c(8, new BookingStorage(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), "000003-0000.buk"));
    std::string over(4093, 'n');
    ASSERT_TRUE(c.initialise("crid://x/y", true, over.c_str(), "", Guidance(), 120, nullptr, 1, false, Booking::SHOWN, true, 0));
    EXPECT_FALSE(c.save());
}

class BookingPair : public BookingFiles {
protected:
    std::unique_ptr<Booking> make(const char* name) {
        std::unique_ptr<Booking> b(new Booking(5, new BookingStorage(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), "000005-0000.buk")));
        b->initialise("crid://x/y", true, name, "", Guidance(), 120, nullptr, 1, false, Booking::SHOWN, true, 0);
        return b;
    }
    std::string readName() {
        Booking back(0, new BookingStorage(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP), "000005-0000.buk"));
        int highest = 0;
        return back.read(highest) ? back.getBookingNameReference().charArray() : "(none)";
    }
    std::string mainFile() { return platformPath(BOOKINGS) + "/000005-0000.buk"; }
    std::string backupFile() { return platformPath(BACKUP) + "/000005-0000.buk"; }
};

TEST_F(BookingPair, ACutInTheBackupWriteThenInTheNextMainWriteKeepsTheObject) {
    std::unique_ptr<Booking> b = make("first");
    ASSERT_TRUE(b->save());
    // Second save: the main file is replaced, the cut hits the backup's write.
    b->initialise("crid://x/y", true, "second", "", Guidance(), 120, nullptr, 1, false, Booking::SHOWN, true, 0);
    zaz_fs_set_cut_countdown(2);  // main write, main rename, then the backup write is torn
    EXPECT_FALSE(b->save());
    zaz_fs_set_cut_countdown(-1);
    // Third save: the cut hits the main file's write.
    b->initialise("crid://x/y", true, "third", "", Guidance(), 120, nullptr, 1, false, Booking::SHOWN, true, 0);
    zaz_fs_set_cut_countdown(0);
    EXPECT_FALSE(b->save());
    zaz_fs_set_cut_countdown(-1);
    // Start-up: the torn temporary files go, then the pair is read.
    ASSERT_TRUE(StorageHelper::copyMissingFiles(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP)));
    EXPECT_EQ("second", readName());
    EXPECT_EQ(fileBytes(mainFile()), fileBytes(backupFile()));
    EXPECT_EQ(std::vector<std::string>{"000005-0000.buk"}, listFolder(BOOKINGS));
    EXPECT_EQ(std::vector<std::string>{"000005-0000.buk"}, listFolder(BACKUP));
}

TEST_F(BookingPair, AGoodMainFileRewritesABadOrMissingBackupAndAGoodBackupABadMain) {
    std::unique_ptr<Booking> b = make("kept");
    ASSERT_TRUE(b->save());
    std::string good = fileBytes(mainFile());
    struct Case {
        const char* what;
        bool mainGood, backupState;  // backupState: true good, false broken
        bool removeBackup, removeMain;
    } cases[] = {
        {"backup broken", true, false, false, false},
        {"backup missing", true, false, true, false},
        {"main broken", false, true, false, false},
        {"main missing", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(mainFile(), good);
        writeBytes(backupFile(), good);
        std::string broken = good;
        broken[50] ^= 0x40;
        if (!c.mainGood) writeBytes(mainFile(), broken);
        if (!c.backupState) writeBytes(backupFile(), broken);
        if (c.removeBackup) std::remove(backupFile().c_str());
        if (c.removeMain) std::remove(mainFile().c_str());
        EXPECT_EQ("kept", readName());
        EXPECT_EQ(good, fileBytes(mainFile()));
        EXPECT_EQ(good, fileBytes(backupFile()));
    }
    // Both broken: the pair goes.
    std::string broken = good;
    broken[50] ^= 0x40;
    writeBytes(mainFile(), broken);
    writeBytes(backupFile(), broken);
    EXPECT_EQ("(none)", readName());
    EXPECT_TRUE(listFolder(BOOKINGS).empty());
    EXPECT_TRUE(listFolder(BACKUP).empty());
}

TEST_F(BookingPair, DeletingAPairWithOnlyItsMainFileSucceeds) {
    std::unique_ptr<Booking> b = make("x");
    ASSERT_TRUE(b->save());
    std::remove(backupFile().c_str());
    EXPECT_TRUE(b->deleteStorage());
    EXPECT_TRUE(listFolder(BOOKINGS).empty());
}

TEST_F(BookingPair, StartUpCopiesMissingFilesBothWaysThroughTemporaryNames) {
    std::unique_ptr<Booking> b = make("x");
    ASSERT_TRUE(b->save());
    std::remove(backupFile().c_str());
    writeBytes(platformPath(BACKUP) + "/000009-0000.cnt", "content bytes");
    writeBytes(platformPath(BACKUP) + "/000010-0000.cnt.new", "torn");
    // A cut while the first copy is written leaves the destination as it was.
    zaz_fs_set_cut_countdown(0);
    EXPECT_FALSE(StorageHelper::copyMissingFiles(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP)));
    zaz_fs_set_cut_countdown(-1);
    EXPECT_EQ("", fileBytes(platformPath(BOOKINGS) + "/000009-0000.cnt"));
    ASSERT_TRUE(StorageHelper::copyMissingFiles(IVRAFilePath(BOOKINGS), IVRAFilePath(BACKUP)));
    EXPECT_EQ(listFolder(BOOKINGS), listFolder(BACKUP));
    EXPECT_EQ((std::vector<std::string>{"000005-0000.buk", "000009-0000.cnt"}), listFolder(BACKUP));
    EXPECT_EQ("content bytes", fileBytes(platformPath(BOOKINGS) + "/000009-0000.cnt"));
}

}  // namespace bookingfilestest
