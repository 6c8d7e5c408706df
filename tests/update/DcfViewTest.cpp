// The download control file view: the trailer's records read backwards, the signature records,
// the text's lines and keys, numbers and lists, and what stays outside the signed text.
#include "update/DCF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dcfviewtest {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Appends a record: payload, L high and low, type.
void addRecord(Bytes& file, const Bytes& payload, unsigned char type) {
    file.insert(file.end(), payload.begin(), payload.end());
    file.push_back(static_cast<unsigned char>(payload.size() >> 8));
    file.push_back(static_cast<unsigned char>(payload.size() & 0xFF));
    file.push_back(type);
}

void addEndOfText(Bytes& file, unsigned textLength) {
    file.push_back(static_cast<unsigned char>(textLength >> 8));
    file.push_back(static_cast<unsigned char>(textLength & 0xFF));
    file.push_back(0);
}

Bytes signatureRecord(unsigned char fill, size_t size, unsigned char keyNo) {
    Bytes payload(size, fill);
    payload.push_back(keyNo);
    return payload;
}

const std::string kText =
    "Target=/0009E5/quolt_box.dcf\r\n"
    "Version=298\r\n"
    "# a comment\r\n"
    "\r\n"
    "  indented=1\r\n"
    "CodeSize=0x1000\r\n"
    "Address=4096\r\n"
    "Ver=5\r\n"
    "Countries=GBR,IRL\r\n"
    "Customers=QUOLT\r\n"
    "DeviceID=a,,b\n"
    "VersionRangeMin=0x10\r\n"
    "Unknown=1\r\n"
    "Authentication=\r\n"
    "End\r\n";

Bytes signedFile() {
    Bytes file = bytesOf(kText);
    addEndOfText(file, static_cast<unsigned>(kText.size()));
    addRecord(file, signatureRecord(0x22, 4, 2), 1);
    addRecord(file, Bytes{9, 9}, 2);
    addRecord(file, signatureRecord(0x11, 6, 1), 1);
    return file;
}

TEST(DcfView, TrailerRecordsAreReadBackwards) {
    Bytes file = signedFile();
    DCF dcf(file.data(), static_cast<unsigned>(file.size()));
    EXPECT_EQ(kText.size(), dcf.textLength());
    EXPECT_EQ(file.size(), dcf.length());
    DCF::Signature zero = dcf.signature(0);
    ASSERT_FALSE(zero.isNull());
    EXPECT_EQ(1, zero.keyNo());
    EXPECT_EQ(6u, zero.signatureLength());
    EXPECT_EQ(10u, zero.length());
    EXPECT_EQ(Bytes(6, 0x11), Bytes(zero.signatureBody(), zero.signatureBody() + 6));
    // The record of type 2 between them is stepped over.
    DCF::Signature one = dcf.signature(1);
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(2, one.keyNo());
    EXPECT_EQ(Bytes(4, 0x22), Bytes(one.signatureBody(), one.signatureBody() + 4));
    EXPECT_TRUE(dcf.signature(2).isNull());
    EXPECT_EQ(255, dcf.signature(2).keyNo());
    EXPECT_EQ(0u, dcf.signature(2).length());
    EXPECT_EQ(nullptr, dcf.signature(2).signatureBody());
}

// Files whose trailer is not whole: the whole file is text and there are no signatures.
TEST(DcfView, BrokenTrailersLeaveTheFileUnsigned) {
    struct Case {
        const char* name;
        Bytes file;
        unsigned textLength;
    };
    Bytes text = bytesOf("Target=/0009E5/x\r\nVersion=1\r\n");
    unsigned n = static_cast<unsigned>(text.size());
    std::vector<Case> cases;
    cases.push_back({"one byte", Bytes{1}, 1});
    cases.push_back({"empty", Bytes{}, 0});
    Bytes runsPastStart = text;
    addRecord(runsPastStart, Bytes{}, 1);
    runsPastStart[runsPastStart.size() - 3] = 0xFF;
    cases.push_back({"chain past the start", runsPastStart, static_cast<unsigned>(runsPastStart.size())});
    cases.push_back({"end record in the first four bytes", Bytes{0, 2, 0}, 3});
    Bytes tooLong = text;
    addEndOfText(tooLong, n + 1);
    addRecord(tooLong, signatureRecord(0x33, 8, 1), 1);
    cases.push_back({"text length beyond its record", tooLong, static_cast<unsigned>(tooLong.size())});
    for (const Case& c : cases) {
        DCF dcf(c.file.data(), static_cast<unsigned>(c.file.size()));
        EXPECT_EQ(c.textLength, dcf.textLength()) << c.name;
        EXPECT_TRUE(dcf.signature(0).isNull()) << c.name;
    }
    // A signature record without its key-number byte ends the signatures.
    Bytes noKey = text;
    addEndOfText(noKey, n);
    addRecord(noKey, Bytes{}, 1);
    DCF dcf(noKey.data(), static_cast<unsigned>(noKey.size()));
    EXPECT_EQ(n, dcf.textLength());
    EXPECT_TRUE(dcf.signature(0).isNull());
}

TEST(DcfView, NameVersionAndOui) {
    Bytes file = signedFile();
    DCF dcf(file.data(), static_cast<unsigned>(file.size()));
    ASSERT_NE(nullptr, dcf.name());
    EXPECT_EQ(0, memcmp(dcf.name(), "/0009E5/quolt_box.dcf\r", 22));
    EXPECT_EQ(298ul, dcf.version());
    EXPECT_EQ(0x0009E5ul, dcf.oui());

    struct Case {
        const char* text;
        bool named;
        unsigned long version;
    };
    const Case cases[] = {
        {"Target=/ABCDEF/n\r\nVersion=0x20\r\n", true, 0x20},
        {"Target=/ABCDEF/n\r\nVersion=\r\n7\r\n", true, 0},
        {"Target=/ABCDEF/n\r\nVersio=7\r\n", true, 0},
        {"Target=/ABCDEF/n", true, 0},
        {"Targe=/ABCDEF/n\r\nVersion=3\r\n", false, 3},
    };
    for (const Case& c : cases) {
        Bytes bytes = bytesOf(c.text);
        DCF view(bytes.data(), static_cast<unsigned>(bytes.size()));
        EXPECT_EQ(c.named, view.name() != nullptr) << c.text;
        EXPECT_EQ(c.named ? 0xABCDEFul : 0ul, view.oui()) << c.text;
        EXPECT_EQ(c.version, view.version()) << c.text;
    }
}

TEST(DcfView, IteratorSkipsCommentsAndClassifiesKeys) {
    Bytes file = signedFile();
    DCF dcf(file.data(), static_cast<unsigned>(file.size()));
    std::vector<int> tags;
    std::vector<std::string> values;
    for (DCF::const_iterator it = dcf.begin(); it != dcf.end(); ++it) {
        int tag = it.tag();
        tags.push_back(tag);
        if (tag < DCF::TAG_END) {
            const unsigned char* value = it.data();
            std::string text;
            while (*value != '\r' && *value != '\n') text += static_cast<char>(*value++);
            values.push_back(text);
        }
    }
    // "  indented=1" is skipped whole, "Ver" reads as "Version", "Unknown" is no key.
    EXPECT_EQ((std::vector<int>{0, 2, 3, 5, 2, 17, 14, 18, 15, 20, 6, 19}), tags);
    EXPECT_EQ("0x1000", values[2]);
    EXPECT_EQ("5", values[4]);
    EXPECT_EQ("", values.back());
}

TEST(DcfView, NumbersAreDecimalOrHexadecimalWithinTheLine) {
    struct Case {
        const char* text;
        bool read;
        unsigned long value;
    };
    const Case cases[] = {
        {"Address=0x1000\r\n", true, 4096},  {"Address=4096\r\n", true, 4096},
        {"Address= \t12x\r\n", true, 12},    {"Address=\r\n5\r\n", false, 0},
        {"Address=0x\r\n", false, 0},        {"Address=99999999999\r\n", false, 0},
        {"Address=0xFFFFFFFF\r\n", true, 0xFFFFFFFFul},
    };
    for (const Case& c : cases) {
        Bytes bytes = bytesOf(c.text);
        DCF dcf(bytes.data(), static_cast<unsigned>(bytes.size()));
        unsigned long value = 0;
        EXPECT_EQ(c.read, dcf.readNumber(bytes.data() + 8, value)) << c.text;
        if (c.read) {
            EXPECT_EQ(c.value, value) << c.text;
        }
    }
}

TEST(DcfView, ListItemsAndVersionRange) {
    Bytes file = signedFile();
    DCF dcf(file.data(), static_cast<unsigned>(file.size()));
    char item[DCF::ITEM_ROOM];
    ASSERT_EQ(1, dcf.country(0, item));
    EXPECT_STREQ("GBR", item);
    ASSERT_EQ(1, dcf.country(1, item));
    EXPECT_STREQ("IRL", item);
    EXPECT_EQ(0, dcf.country(2, item));
    ASSERT_EQ(1, dcf.customer(0, item));
    EXPECT_STREQ("QUOLT", item);
    EXPECT_EQ(0, dcf.customer(1, item));
    // A bare line feed: the byte before it is dropped.
    ASSERT_EQ(1, dcf.deviceID(1, item));
    EXPECT_STREQ("", item);
    ASSERT_EQ(1, dcf.deviceID(2, item));
    EXPECT_STREQ("", item);
    unsigned long min = 7, max = 9;
    EXPECT_TRUE(dcf.versionRange(min, max));
    EXPECT_EQ(16ul, min);
    EXPECT_EQ(9ul, max);

    Bytes bare = bytesOf("Target=/0009E5/x\r\nVersion=1\r\n");
    DCF plain(bare.data(), static_cast<unsigned>(bare.size()));
    EXPECT_EQ(0, plain.country(0, item));
    EXPECT_FALSE(plain.versionRange(min, max));
}

// Lists are read from lines of the signed text only: a key inside another line's value, or in
// the unsigned trailer, is not a list; an item longer than the caller's room is not applicable.
TEST(DcfView, ListsComeFromLinesOfTheSignedTextOnly) {
    std::string text = "Target=/0009E5/x\r\nVersion=1\r\nReason=Countries=FRA\r\n";
    Bytes file = bytesOf(text);
    addEndOfText(file, static_cast<unsigned>(text.size()));
    Bytes trailerPayload = bytesOf("\r\nCountries=DEU\r\n");
    addRecord(file, trailerPayload, 3);
    DCF dcf(file.data(), static_cast<unsigned>(file.size()));
    char item[DCF::ITEM_ROOM];
    EXPECT_EQ(0, dcf.country(0, item));

    std::string longText = "Target=/0009E5/x\r\nVersion=1\r\nCustomers=" + std::string(DCF::ITEM_ROOM, 'C') +
                           ",ok\r\nCountries=" + std::string(DCF::ITEM_ROOM - 1, 'D') + "\r\n";
    Bytes longFile = bytesOf(longText);
    DCF longDcf(longFile.data(), static_cast<unsigned>(longFile.size()));
    EXPECT_EQ(0, longDcf.customer(0, item));
    ASSERT_EQ(1, longDcf.customer(1, item));
    EXPECT_STREQ("ok", item);
    ASSERT_EQ(1, longDcf.country(0, item));
    EXPECT_EQ(static_cast<size_t>(DCF::ITEM_ROOM - 1), strlen(item));
}

TEST(DcfView, TableHoldsTheKeysInOrder) {
    EXPECT_STREQ("Target", DCF::tags[0].key);
    EXPECT_STREQ("Load", DCF::tags[4].key);
    EXPECT_STREQ("SourceAuthentication", DCF::tags[9].key);
    EXPECT_STREQ("DeviceID", DCF::tags[18].key);
    EXPECT_STREQ("End", DCF::tags[19].key);
    EXPECT_EQ(nullptr, DCF::tags[20].key);
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(i, DCF::tags[i].tag);
}

}  // namespace dcfviewtest
