// Software update: versions, whether an announced update applies (a table of announcements), the
// image header and CRC, the download engine's host support, and writing an image to flash with
// the stand-in flash tools and the OAD flag.
#include "porting/system/zaz_flashburner.h"

#include "NetworkTestSupport.h"
#include "PortingTestSupport.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltCrc.h"

#include <regex>

namespace {

// Each test runs the update functions against a folder tree that stands in for the receiver's
// root, prepared with a profile and a MAC address file. Images come from makeImage(), so a test
// can damage one byte or field of a good image and expect a refusal. On the flash side one path is
// followed: pieces of an image go by offset into a temporary file, activation copies that file to
// the kernel partition, and the flag is written last. Results are judged by return values, printed
// messages, files left behind and recorded tool calls.
const uint32_t kOui = 0x0009E5;

// The attached profile and the flash burner's own state live outside the test object, so both are
// cleared around each test and no test depends on the one before it.
class FlashBurnerTest : public PortingRootTest {
protected:
    // Later expectations rest on these values: "0009E5" is kOui as text and is joined with the
    // file name to "/0009E5/quolt_box.dcf", 0x1234 is the model that announcements must name, and
    // the MAC address is the one the patterns are compared with.
    void SetUp() override {
        PortingRootTest::SetUp();
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.builder().setNumber("Oad/ModelId", "Id", 0x1234);
        m_profile.attach();
        zaz_flashburner_reset();
        writeFile("/sys/class/net/eth0/address", "02:00:0a:51:00:01\n");
    }

    // The customer name is emptied here because the announcement table sets one for every row and
    // leaves the last in place. The base class finishes last, mirroring SetUp().
    void TearDown() override {
        Profile_SetCustomerName("");
        zaz_flashburner_reset();
        SoftwareProfile::detach();
        PortingRootTest::TearDown();
    }

    // Makes an RSA public key of bits bits as key file name of the key folder with openssl; the
    // modulus as openssl prints it (upper-case hexadecimal) goes to modulus when given.
    void makeKeyFile(const std::string& name, int bits, std::string* modulus = nullptr) {
        // The shell needs the real location, hence path(). readFile() further down does that
        // mapping itself and takes the constant unchanged.
        std::string folder = path(ZAZ_VERIFICATION_KEY_FOLDER);
        // The steps are joined by &&, so the first failure stops the rest and reaches the
        // assertion as a non-zero status. The private key is removed at the end, while modulus.txt
        // stays in the key folder and is overwritten by the next call.
        std::string command = "mkdir -p '" + folder + "' && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" +
                              std::to_string(bits) + " -out '" + folder + "/private.key' 2>/dev/null && openssl pkey -in '" +
                              folder + "/private.key' -pubout -out '" + folder + "/" + name + "' && openssl rsa -pubin -in '" +
                              folder + "/" + name + "' -noout -modulus > '" + folder + "/modulus.txt' 2>/dev/null && rm '" +
                              folder + "/private.key'";
        ASSERT_EQ(0, system(command.c_str()));
        if (modulus != nullptr) {
            // openssl prints one line, "Modulus=" and the digits. A 2048-bit modulus is 256 bytes
            // or 512 digits, so the cut also drops the line break. A 1024-bit key has only 256
            // digits and would keep the line break; ask for the modulus of 2048-bit keys only.
            std::string text = readFile(std::string(ZAZ_VERIFICATION_KEY_FOLDER) + "/modulus.txt");
            *modulus = text.substr(text.find('=') + 1, 512);
        }
    }

    SoftwareProfile m_profile;
};

// Stores the lowest byte first: 0x12345678 becomes 78 56 34 12. There is no range check, so at + 4
// must not exceed the size of bytes.
void putLittle32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// An image of the given data: the 136-byte header with the CRC, name, length and version.
std::vector<uint8_t> makeImage(const std::vector<uint8_t>& data, const char* name, uint32_t version) {
    // Header bytes that no field below sets keep 0xA5, so code that wrongly expects them to be
    // zero shows up.
    std::vector<uint8_t> image(ZAZ_IMAGE_HEADER_SIZE, 0xA5);
    // The whole name field is cleared first, which ends the name with a zero as long as it is
    // shorter than the field.
    memset(&image[ZAZ_IMAGE_HEADER_DCF_NAME], 0, ZAZ_IMAGE_DCF_NAME_SIZE);
    memcpy(&image[ZAZ_IMAGE_HEADER_DCF_NAME], name, strlen(name));
    image.resize(ZAZ_IMAGE_HEADER_SIZE + data.size());
    if (!data.empty()) memcpy(&image[ZAZ_IMAGE_HEADER_SIZE], data.data(), data.size());
    // The length counts the header too, so it can only be taken after the resize: 5000 data bytes
    // give 5136.
    putLittle32(image, ZAZ_IMAGE_HEADER_LENGTH, static_cast<uint32_t>(image.size()));
    putLittle32(image, ZAZ_IMAGE_HEADER_VERSION, version);
    // The CRC covers the data alone and starts from 0xFFFFFFFF. Name, version and length can
    // therefore change without a new CRC.
    uint32_t crc = static_cast<uint32_t>(Quolt_CalculateCrcValueWithTables(0xFFFFFFFF, data.data(),
                                                                           static_cast<unsigned>(data.size())));
    // With no data the CRC is simply its start value; it is written out because data.data() may be
    // null for an empty vector.
    putLittle32(image, ZAZ_IMAGE_HEADER_CRC, data.empty() ? 0xFFFFFFFFu : crc);
    return image;
}

// 297 is the running version that the bounds in the announcement table are built around: 296 is
// just below it and 298 just above.
TEST_F(FlashBurnerTest, VersionsAndOui) {
    EXPECT_EQ(297, ZAZ_SoftwareVersion());
    EXPECT_EQ(0, ZAZ_SoftwareMinorVersion());
    // The buffer starts out full, so the comparison with " " also proves that the function writes
    // the terminating zero.
    char postfix[4] = "xyz";
    EXPECT_EQ(1, ZAZ_SoftwareVersionPostfix(postfix));
    EXPECT_STREQ(" ", postfix);
    EXPECT_EQ(kOui, ZAZ_SoftwareUpdateGetOUI());
    EXPECT_STREQ("/0009E5/quolt_box.dcf", ZAZ_ZephrinGetDCFName());
}

// One row of the table: the receiver's customer name, the announcement's fields and the expected
// answer. A bound of 0 means no bound, and an empty list of names or MAC patterns means no such
// restriction.
struct Announcement {
    const char* name;
    int mode;
    int checkModel;
    const char* customer;  // the receiver's customer name
    uint32_t oui;
    uint16_t model;
    uint16_t newVersion;
    std::vector<const char*> customers;
    std::vector<const char*> macs;
    uint16_t lower;
    uint16_t upper;
    int applies;
};

TEST_F(FlashBurnerTest, ApplicabilityOfAnnouncements) {
    // In mode 2 the rows pin down these rules. A customer entry must be a non-empty beginning of
    // the receiver's name: "AB" names "ABD", but "ABC" does not name "AB". Only with customer
    // entries is the new version compared, and it must be above 297 or be 0. Both bounds are
    // exclusive: running 297 passes a lower bound of 296 and an upper one of 298, but neither
    // bound at 297 itself. All the conditions must hold together, so a matching MAC does not help
    // when a bound fails.
    const Announcement table[] = {
        {"other OUI never applies", 0, 0, "QUOLT", 0x0009E6, 0, 0, {}, {}, 0, 0, 0},
        {"mode 0 with the OUI", 0, 0, "QUOLT", kOui, 0x9999, 1, {}, {}, 0, 0, 1},
        {"mode 1 model 0 is any model", 1, 0, "QUOLT", kOui, 0, 0, {}, {}, 0, 0, 1},
        {"mode 1 this model", 1, 0, "QUOLT", kOui, 0x1234, 0, {}, {}, 0, 0, 1},
        {"mode 1 another model", 1, 0, "QUOLT", kOui, 0x1235, 0, {}, {}, 0, 0, 0},
        {"mode 2 model checked", 2, 1, "QUOLT", kOui, 0x1234, 0, {}, {}, 0, 0, 1},
        {"mode 2 model 0 is no wildcard", 2, 1, "QUOLT", kOui, 0, 0, {}, {}, 0, 0, 0},
        {"mode 2 model not checked", 2, 0, "QUOLT", kOui, 0x7777, 0, {}, {}, 0, 0, 1},
        {"entry ABC does not name receiver AB", 2, 0, "AB", kOui, 0, 298, {"ABC"}, {}, 0, 0, 0},
        {"entry AB names receiver ABD", 2, 0, "ABD", kOui, 0, 298, {"AB"}, {}, 0, 0, 1},
        {"entry ABD does not name receiver ABC", 2, 0, "ABC", kOui, 0, 298, {"XYZ", "ABD"}, {}, 0, 0, 0},
        {"one entry of several names the receiver", 2, 0, "QUOLT", kOui, 0, 298, {"XYZ", "QUOLT"}, {}, 0, 0, 1},
        {"empty entry names nobody", 2, 0, "QUOLT", kOui, 0, 298, {""}, {}, 0, 0, 0},
        {"receiver without a name", 2, 0, "", kOui, 0, 298, {"QUOLT"}, {}, 0, 0, 0},
        {"named but version not above 297", 2, 0, "QUOLT", kOui, 0, 297, {"QUOLT"}, {}, 0, 0, 0},
        {"named with version 0", 2, 0, "QUOLT", kOui, 0, 0, {"QUOLT"}, {}, 0, 0, 1},
        {"without names the version is not checked", 2, 0, "QUOLT", kOui, 0, 100, {}, {}, 0, 0, 1},
        {"lower bound 297", 2, 0, "QUOLT", kOui, 0, 0, {}, {}, 297, 0, 0},
        {"lower bound 296", 2, 0, "QUOLT", kOui, 0, 0, {}, {}, 296, 0, 1},
        {"upper bound 297", 2, 0, "QUOLT", kOui, 0, 0, {}, {}, 0, 297, 0},
        {"upper bound 298", 2, 0, "QUOLT", kOui, 0, 0, {}, {}, 0, 298, 1},
        {"MAC stars everywhere", 2, 0, "QUOLT", kOui, 0, 0, {}, {"**:**:**:**:**:**"}, 0, 0, 1},
        {"MAC pattern of the last digit", 2, 0, "QUOLT", kOui, 0, 0, {}, {"02:00:0a:51:00:0*"}, 0, 0, 1},
        {"MAC in capitals", 2, 0, "QUOLT", kOui, 0, 0, {}, {"02:00:0A:51:00:01"}, 0, 0, 1},
        {"another MAC", 2, 0, "QUOLT", kOui, 0, 0, {}, {"02:00:0a:51:00:02"}, 0, 0, 0},
        {"MAC does not rescue a bound", 2, 0, "QUOLT", kOui, 0, 0, {}, {"**:**:**:**:**:**"}, 297, 0, 0},
        {"mode 3", 3, 0, "QUOLT", kOui, 0, 0, {}, {}, 0, 0, 0},
    };
    for (const Announcement& a : table) {
        Profile_SetCustomerName(a.customer);
        // The descriptor has no initialiser, so every field is assigned below; a field added to
        // the type needs a line here as well.
        ZAZ_SoftwareUpdateDescriptor descriptor;
        descriptor.oui = a.oui;
        descriptor.modelId = a.model;
        descriptor.newVersion = a.newVersion;
        // The descriptor only borrows the lists. They belong to the table row, which outlives the
        // call.
        descriptor.customerNames = a.customers.data();
        descriptor.customerNameCount = static_cast<uint16_t>(a.customers.size());
        descriptor.macPatterns = a.macs.data();
        descriptor.macPatternCount = static_cast<uint16_t>(a.macs.size());
        descriptor.lowerVersionBound = a.lower;
        descriptor.upperVersionBound = a.upper;
        EXPECT_EQ(a.applies, ZAZ_SoftwareUpdateIsDescriptionApplicable(a.mode, &descriptor, a.checkModel)) << a.name;
    }
    // A missing descriptor is refused even in mode 0, the mode that otherwise asks for nothing but
    // the OUI.
    EXPECT_EQ(0, ZAZ_SoftwareUpdateIsDescriptionApplicable(0, nullptr, 0));

    // Without a MAC address no pattern matches.
    unlink(path("/sys/class/net/eth0/address").c_str());
    const char* star[] = {"**:**:**:**:**:**"};
    // The values are, in order, OUI, model, new version, names and their count, patterns and their
    // count, lower and upper bound. It equals the "MAC stars everywhere" row that applied above,
    // so the missing address file alone causes the refusal.
    ZAZ_SoftwareUpdateDescriptor descriptor = {kOui, 0, 0, nullptr, 0, star, 1, 0, 0};
    EXPECT_EQ(0, ZAZ_SoftwareUpdateIsDescriptionApplicable(2, &descriptor, 0));
}

// The result is 1 for a match, the reverse of strncmp(). Case is ignored and a star stands for
// exactly one character: "ab*" does not match "ab", since the star cannot stand for the end of the
// text.
TEST_F(FlashBurnerTest, PatternComparison) {
    struct Case {
        const char* pattern;
        const char* text;
        int n;
        int expected;
    };
    // A count of 0 or less compares nothing and matches. A count of 18 covers the 17 characters of
    // a MAC address and the terminating zero, so "ab" against "abc" fails at the third position,
    // while "ab" against "ab" stops at the common end without reading on.
    const Case cases[] = {
        {"abc", "ABC", 3, 1},   {"a*c", "aXc", 3, 1},  {"abc", "abd", 3, 0}, {"abc", "abd", 2, 1},
        {"x", "y", 0, 1},       {"x", "y", -5, 1},     {"ab", "ab", 18, 1},  {"ab", "abc", 18, 0},
        {"ab*", "ab", 18, 0},   {"AB:CD", "ab:cd", 18, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, strncmpi(c.pattern, c.text, c.n)) << c.pattern << " " << c.text << " " << c.n;
    }
}

TEST_F(FlashBurnerTest, ImageHeaderAndCrc) {
    // This is the well-known check value of CRC-32/MPEG-2 for the digits 1 to 9; that variant has
    // no final inversion, which is why zero bytes give back the start value 0xFFFFFFFF on the next
    // line.
    EXPECT_EQ(0x0376E6E7u, ZAZ_CalculateCRC32(reinterpret_cast<const uint8_t*>("123456789"), 9));
    EXPECT_EQ(0xFFFFFFFFu, ZAZ_CalculateCRC32(reinterpret_cast<const uint8_t*>("x"), 0));
    EXPECT_EQ(136, ZAZ_GetHeaderSize());
    uint32_t address = 0, size = 0;
    // The slot size comes back twice, as the result and through the second pointer.
    EXPECT_EQ(0x2600000u, ZAZ_GetUnusedSlot(&address, &size));
    EXPECT_EQ(0xA0000000u, address);
    EXPECT_EQ(0x2600000u, size);

    std::vector<uint8_t> data(5000);
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so shifted or
    // skipped data changes the CRC.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> image = makeImage(data, "/0009E5/quolt_box.dcf", 301);
    char name[ZAZ_IMAGE_DCF_NAME_SIZE + 1];
    // The buffer is one byte longer than the name field and holds no zero beforehand, so the end
    // of the name must come from the function.
    memset(name, 'z', sizeof name);
    uint32_t version = 0;
    ZAZ_GetSoftwareDcfAndVersion(image.data(), name, &version);
    EXPECT_STREQ("/0009E5/quolt_box.dcf", name);
    EXPECT_EQ(0, name[ZAZ_IMAGE_DCF_NAME_SIZE - 1]);
    EXPECT_EQ(301u, version);

    // Only one capture of standard output can be active in GoogleTest, so each capture is closed
    // before the next one starts.
    testing::internal::CaptureStdout();
    EXPECT_EQ(1, ZAZ_MakeCRC(image.data(), static_cast<uint32_t>(image.size())));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find(">>>>CRC is OK!!!"));
    EXPECT_TRUE(std::regex_search(printed, std::regex("ZAZ_FLASHBURNER INFO:  [0-9]{4}: ZAZ_MakeCRC\\(\\) >>>> Header CRC = [0-9a-f]+\n")));

    struct Damage {
        const char* name;
        size_t at;
        uint32_t value;
        bool word;
    };
    // The first row inverts one byte at 136 + 4000 and ignores its value; the others overwrite a
    // whole header word. The two lengths lie on either side of what is allowed: 100 is less than
    // the 136-byte header, and the other exceeds the slot by one header.
    const Damage damages[] = {
        {"a data byte", ZAZ_IMAGE_HEADER_SIZE + 4000, 0x00, false},
        {"the header CRC", ZAZ_IMAGE_HEADER_CRC, 0x12345678, true},
        {"a length below the header", ZAZ_IMAGE_HEADER_LENGTH, 100, true},
        {"a length beyond the slot", ZAZ_IMAGE_HEADER_LENGTH, ZAZ_IMAGE_HEADER_SIZE + 0x2600000, true},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> damaged = image;
        if (d.word) putLittle32(damaged, d.at, d.value);
        else damaged[d.at] ^= 0xFF;
        testing::internal::CaptureStdout();
        EXPECT_EQ(0, ZAZ_MakeCRC(damaged.data(), static_cast<uint32_t>(damaged.size()))) << d.name;
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(">>>>CRC check FAILS!!!")) << d.name;
    }
    testing::internal::CaptureStdout();
    // An image of header only is valid: its length is exactly 136 and its CRC the start value. The
    // lower limit on the length is therefore inclusive.
    std::vector<uint8_t> empty = makeImage({}, "empty", 1);
    EXPECT_EQ(1, ZAZ_MakeCRC(empty.data(), static_cast<uint32_t>(empty.size())));

    // A 200-byte buffer whose header claims 100,000 bytes: nothing past the buffer is read (the
    // sanitizer build would see it), and the image is refused. So is a buffer shorter than a header.
    std::vector<uint8_t> shortBuffer(image.begin(), image.begin() + 200);
    putLittle32(shortBuffer, ZAZ_IMAGE_HEADER_LENGTH, 100000);
    EXPECT_EQ(0, ZAZ_MakeCRC(shortBuffer.data(), static_cast<uint32_t>(shortBuffer.size())));
    // The header says 5136 bytes but only 5135 are offered, so a single missing byte is enough for
    // a refusal.
    EXPECT_EQ(0, ZAZ_MakeCRC(image.data(), static_cast<uint32_t>(image.size() - 1)));
    EXPECT_EQ(0, ZAZ_MakeCRC(image.data(), ZAZ_IMAGE_HEADER_SIZE - 1));
    testing::internal::GetCapturedStdout();
}

// Two digits per byte, leading zeros kept, so that 256 bytes give the same 512 digits openssl
// prints.
std::string upperHex(const uint8_t* bytes, size_t length) {
    std::string text;
    char digits[3];
    for (size_t i = 0; i < length; ++i) {
        snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

// Keys come from the PEM files of the key folder: the authority is the file name's, the body the
// RSA modulus; the expected number of signatures is the number of authorities, and 1 without any
// key (so that nothing authenticates).
TEST_F(FlashBurnerTest, VerificationKeysComeFromTheKeyFolder) {
    ZAZ_ZephrinKey key{};
    // Asked before any key file is made, so these are the answers for a receiver without keys.
    EXPECT_EQ(0, ZAZ_ZephrinGetKey(1, &key));
    EXPECT_EQ(1, ZAZ_ZephrinGetExpectedNumberOfSignatures());

    std::string first, second;
    makeKeyFile("key1_authority7.pem", 2048, &first);
    makeKeyFile("key2_authority7.pem", 2048);
    makeKeyFile("key3_authority9.pem", 2048, &second);
    makeKeyFile("key4_authority11.pem", 1024);
    writeFile(std::string(ZAZ_VERIFICATION_KEY_FOLDER) + "/key5_authority11.pem", "not a key\n");
    // The files name authorities 7, 7, 9, 11 and 11, three different ones. The count goes by file
    // name: 11 is included although neither of its files yields a key below.
    EXPECT_EQ(3, ZAZ_ZephrinGetExpectedNumberOfSignatures());

    ASSERT_EQ(1, ZAZ_ZephrinGetKey(1, &key));
    // The authority number from the file name arrives in the field called reserved. The length is
    // in bytes: 2048 / 8 = 256.
    EXPECT_EQ(7u, key.reserved);
    EXPECT_EQ(1u, key.present);
    EXPECT_EQ(256u, key.length);
    EXPECT_EQ(first, upperHex(key.data, key.length));
    ASSERT_EQ(1, ZAZ_ZephrinGetKey(3, &key));
    EXPECT_EQ(9u, key.reserved);
    EXPECT_EQ(second, upperHex(key.data, key.length));
    // A 1024-bit key and a file that holds no key are no keys; nor are numbers outside 1 to 255.
    for (int number : {0, 4, 5, 6, 256}) EXPECT_EQ(0, ZAZ_ZephrinGetKey(number, &key)) << number;
    EXPECT_EQ(0, ZAZ_ZephrinReleaseKey());
    EXPECT_EQ(1, ZAZ_ZephrinInvalidateKeys());
    EXPECT_EQ(0, ZAZ_DeactivateCurrentSoftware());
}

// The download engine reads back what it wrote: the bytes of the temporary image.
TEST_F(FlashBurnerTest, ReadBackGivesTheTemporaryImage) {
    uint8_t back[4] = {};
    // Nothing has been written yet, so there is no temporary image to read from.
    EXPECT_EQ(0, ZAZ_ZephrinReadBytesFromFlash(back, 4, 0));
    std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(1, ZAZ_ZephrinWriteBytesToFlash(data.data(), 8, 0, 1));
    // The arguments are count, then offset: 4 bytes from offset 3 are the values 4 to 7.
    ASSERT_EQ(1, ZAZ_ZephrinReadBytesFromFlash(back, 4, 3));
    EXPECT_EQ((std::vector<uint8_t>{4, 5, 6, 7}), std::vector<uint8_t>(back, back + 4));
    // Bytes 6 to 9 are asked for but the image ends after byte 7. The read is refused as a whole
    // instead of returning the two bytes that exist.
    EXPECT_EQ(0, ZAZ_ZephrinReadBytesFromFlash(back, 4, 6));
}

TEST_F(FlashBurnerTest, TemporaryImageGrowsByOffsets) {
    std::vector<uint8_t> first(100, 0x11), second(50, 0x22);
    EXPECT_EQ(1, ZAZ_ZephrinWriteBytesToFlash(first.data(), 100, 0, 1));
    // Both write functions work on the same temporary file, so a piece written by one can follow a
    // piece written by the other.
    EXPECT_EQ(1, ZAZ_WriteSoftwareToFlash(second.data(), 50, 100, 1));
    EXPECT_EQ(std::string(100, '\x11') + std::string(50, '\x22'), readFile("/root/oad/tmp.bin"));
    // The same write as before, refused only because the last argument is 0.
    EXPECT_EQ(0, ZAZ_WriteSoftwareToFlash(second.data(), 50, 100, 0));
    // Offset 0 starts afresh.
    EXPECT_EQ(1, ZAZ_WriteSoftwareToFlash(second.data(), 10, 0, 1));
    EXPECT_EQ(std::string(10, '\x22'), readFile("/root/oad/tmp.bin"));

    // A piece at a non-zero offset needs the file that offset 0 creates. With the file gone the
    // write fails instead of starting an image whose first 100 bytes are missing.
    unlink(path("/root/oad/tmp.bin").c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_WriteSoftwareToFlash(second.data(), 50, 100, 1));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_search(printed, std::regex("ZAZ_FLASHBURNER ERR :  [0-9]{4}: zazWriteToTmpFile\\(\\) Could not open the file!")));
    EXPECT_NE(std::string::npos, printed.find("Problem with writing temp file!"));
}

// The image goes to flash partition 1 through flash_erase and nandwrite, the temporary file
// goes, and the OAD flag 0x55 starts the erased "oadflag" partition.
TEST_F(FlashBurnerTest, ActivationWritesTheImageAndSetsTheOadFlag) {
    ASSERT_TRUE(plat_add_flash_image(1, "kernel", 0x10000));
    ASSERT_TRUE(plat_add_flash_image(3, "oadflag", 0x20000));
    writeFile("/dev/mtd1", std::string(0x10000, '\0'));  // an old image: programmed, not erased
    // Filled with a value other than 0xFF, so that the 0xFF bytes expected at the end can only
    // come from the erase.
    writeFile("/dev/mtd3", std::string(0x20000, '\x3C'));
    makeFolder("/mnt/lang_profile");

    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    std::vector<uint8_t> image = makeImage(data, "/0009E5/quolt_box.dcf", 298);
    // The image arrives in two pieces, 3000 bytes and the remaining 2136, so activation has to
    // work on the joined file.
    ASSERT_EQ(1, ZAZ_WriteSoftwareToFlash(image.data(), 3000, 0, 1));
    ASSERT_EQ(1, ZAZ_WriteSoftwareToFlash(image.data() + 3000, static_cast<uint32_t>(image.size() - 3000), 3000, 1));
    // Forgets earlier tool calls, so that the list examined below begins with activation.
    clearToolCalls();

    testing::internal::CaptureStdout();
    ASSERT_EQ(1, ZAZ_ZephrinActivateNewCode());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("syscmd erase : flash_erase " + path("/dev/mtd1") + " 0 0\n"));
    EXPECT_NE(std::string::npos,
              printed.find("syscmd write : nandwrite -pmq " + path("/dev/mtd1") + " " + path("/root/oad/tmp.bin") + "\n"));
    // The flag partition's number is looked up by its name; 3 is the number under which "oadflag"
    // was added.
    EXPECT_NE(std::string::npos, printed.find("mtd device is 3\n"));

    std::vector<std::string> calls = toolCalls();
    ASSERT_GE(calls.size(), 3u);
    // The order matters: the image is erased and written before the flag partition is touched, so
    // the flag never announces an image that is not there yet. Only the first three calls are
    // compared; more may follow.
    EXPECT_EQ((std::vector<std::string>{"flash_erase <root>/dev/mtd1 0 0",
                                        "nandwrite -pmq <root>/dev/mtd1 <root>/root/oad/tmp.bin",
                                        "flash_erase <root>/dev/mtd3 0 0"}),
              std::vector<std::string>(calls.begin(), calls.begin() + 3));

    std::string flash = readFile("/dev/mtd1");
    std::string written(image.begin(), image.end());
    EXPECT_TRUE(flash.compare(0, written.size(), written) == 0);
    // The image fills 5136 of 65536 bytes; the other 60400 must be in the erased state.
    EXPECT_EQ(std::string(0x10000 - written.size(), '\xFF'), flash.substr(written.size()));
    std::string flag = readFile("/dev/mtd3");
    EXPECT_EQ('\x55', flag[0]);
    EXPECT_EQ(std::string(0x20000 - 1, '\xFF'), flag.substr(1));
    EXPECT_FALSE(exists("/root/oad/tmp.bin"));
}

TEST_F(FlashBurnerTest, FailedStepsLeaveTheFlagUnset) {
    // The partition holds 4096 bytes and the image has 8136. The temporary file takes it all, so
    // the failure comes only at activation.
    ASSERT_TRUE(plat_add_flash_image(1, "kernel", 0x1000));
    ASSERT_TRUE(plat_add_flash_image(3, "oadflag", 0x20000));
    std::vector<uint8_t> image = makeImage(std::vector<uint8_t>(8000, 0x42), "x", 298);

    // Too large for the partition: nandwrite fails.
    ASSERT_EQ(1, ZAZ_WriteSoftwareToFlash(image.data(), static_cast<uint32_t>(image.size()), 0, 1));
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_ActivateNewSoftware());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Problem writing image to the flash!"));
    // The flag byte is not 0x55: activation stops at the failed write.
    EXPECT_EQ('\xFF', readFile("/dev/mtd3")[0]);

    // No "oadflag" partition.
    ASSERT_EQ(1, ZAZ_WriteSoftwareToFlash(image.data(), 100, 0, 1));
    // The partition list now names only the kernel, so the lookup of "oadflag" finds nothing. The
    // lookup and the step that needed it each print a message.
    writeFile("/proc/mtd", "dev:    size   erasesize  name\nmtd1: 00001000 00020000 \"kernel\"\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_ActivateNewSoftware());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("Problem getting oadflag partition number!"));
    EXPECT_NE(std::string::npos, printed.find("Problem writing OAD flag."));
    EXPECT_EQ(0, ZAZ_SetOADFlag());
}

}  // namespace
