// The image reader: name hash, the entry tree, reads, enumeration, and refusal of damaged images.
#include "profile/ProfileImageBuilder.h"
#include "profile/ROMProfile.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <sys/mman.h>

namespace {

// Stores value lowest byte first: 0x4C534645 becomes 45 46 53 4C. There is no bounds check, so at
// + 3 must lie inside the image.
void put(std::vector<uint8_t>& image, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The inverse of put. The top byte is widened to uint32_t before the shift, because a byte
// promoted to int could be shifted into the sign bit.
uint32_t get(const std::vector<uint8_t>& image, size_t at) {
    return image[at] | (image[at + 1] << 8) | (image[at + 2] << 16) | (static_cast<uint32_t>(image[at + 3]) << 24);
}

// The minimal software profile, written byte by byte: root (count 3), section "Config"
// (count 2), section "Country" (count 1), number "Country" = 7, then the names.
std::vector<uint8_t> minimalSoftwareProfile() {
    // A 48-byte header and four 20-byte entries, so the names start at offset 128. The zero fill
    // also leaves the word at offset 32 at 0, which means offsets and not absolute addresses.
    std::vector<uint8_t> image(48 + 4 * 20, 0);
    put(image, 0, 0x4C534645);
    // Copies 9 characters without a terminator; the zero fill behind them ends the name within its
    // 16-byte field.
    memcpy(&image[16], "swprofile", 9);
    size_t names = image.size();
    // The leading zero byte is the root's empty name. The others follow at +1, +8 and +16, and
    // sizeof takes in the last terminator, which makes 24 bytes.
    const char text[] = "\0Config\0Country\0Country";
    image.insert(image.end(), text, text + sizeof text);
    // The total can be written only now that the names are in place: 128 + 24 = 152.
    put(image, 8, static_cast<uint32_t>(image.size()));
    // A section's count covers all its descendants, not just its children: the root has 3,
    // "Config" 2 and "Country" 1. For the number the count is its length, 4 bytes. The root's hash
    // stays 0 although the hash of an empty name is not 0, and the image must still load.
    struct { uint32_t hash; uint8_t kind; uint32_t count, value, name; } entries[] = {
        {0, 1, 3, 0, static_cast<uint32_t>(names)},
        {0xE6E0D5C2, 1, 2, 0, static_cast<uint32_t>(names + 1)},
        {0x0FDE78C8, 1, 1, 0, static_cast<uint32_t>(names + 8)},
        {0x0FDE78C8, 5, 4, 7, static_cast<uint32_t>(names + 16)},
    };
    // Entry layout: hash at +0, kind at +4, count at +8, value at +12, name offset at +16. Bytes
    // +5 to +7 stay zero.
    for (size_t i = 0; i < 4; ++i) {
        size_t at = 48 + 20 * i;
        put(image, at, entries[i].hash);
        image[at + 4] = entries[i].kind;
        put(image, at + 8, entries[i].count);
        put(image, at + 12, entries[i].value);
        put(image, at + 16, entries[i].name);
    }
    return image;
}

// A profile with a little of everything.
std::vector<uint8_t> sampleImage() {
    ProfileImageBuilder builder("hwprofile");
    builder.setNumber("Config/Pvr", "PVRFeatures", 1);
    builder.setText("Config/Pvr", "Suffix", "abc");
    // Both have the same name hash, so a lookup must compare the kind as well.
    builder.setNumber("Config", "Pvr", 99);  // a value named like a sibling section
    builder.setText("Config/Audio", "Name", "x");
    builder.setNumber("Config/Audio/Deep", "Level", 5);
    builder.setNumber("Config", "After", 0xFFFFFFFEu);
    builder.setText("Other", "Tail", "end");
    return builder.build();
}

class LoadedProfile {
public:
    // The profile gets its own malloc'd copy, so the vector passed in may be a temporary.
    explicit LoadedProfile(const std::vector<uint8_t>& image) : m_profile(newLoadedProfile(image)) {}
    ~LoadedProfile() { delete m_profile; }
    ROMProfile& operator*() { return *m_profile; }
    ROMProfile* operator->() { return m_profile; }

private:
    ROMProfile* m_profile;
};

}  // namespace

TEST(ROMProfile, NameHashGivesTheKnownValues) {
    struct Case { const char* name; uint32_t hash; } cases[] = {
        {"", 0xF1D3B597}, {"a", 0xAF8242FE}, {"abc", 0x20A0A614}, {"Config", 0xE6E0D5C2}, {"Country", 0x0FDE78C8},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hash, ROMProfile::getUniqueID(c.name)) << c.name;
    // Bytes above 0x7F count as negative characters: the hash of a name with one differs from
    // the hash of the same name with the byte taken as unsigned, and is stable.
    EXPECT_EQ(ROMProfile::getUniqueID("caf\xc3\xa9"), ROMProfile::getUniqueID("caf\xc3\xa9", 5));
    EXPECT_NE(ROMProfile::getUniqueID("\x80"), ROMProfile::getUniqueID("\x7f"));
}

TEST(ROMProfile, MinimalSoftwareProfileIsReadAsWritten) {
    LoadedProfile profile(minimalSoftwareProfile());
    ASSERT_TRUE(profile->initialize()) << profile->failureReason();
    EXPECT_STREQ("swprofile", profile->getName());
    ProfileSection country = profile->openSection("Config/Country");
    ASSERT_NE(nullptr, country);
    uint32_t value = 0;
    // The default 4 differs from the stored 7, so the value itself shows which of the two was
    // delivered.
    EXPECT_TRUE(profile->readValue(country, "Country", value, 4));
    EXPECT_EQ(7u, value);
    // Below "Config" the only child named Country is a section, not a number.
    ProfileSection config = profile->openSection("Config");
    // A lookup by hash alone would stop at the section here and misread its entry as a number.
    EXPECT_FALSE(profile->readValue(config, "Country", value, 4));
    EXPECT_EQ(4u, value);
    EXPECT_EQ(0u, profile->getValueLength(config, "Country"));
}

TEST(ROMProfile, SectionPathsIgnoreEmptyComponents) {
    LoadedProfile profile(sampleImage());
    ASSERT_TRUE(profile->initialize()) << profile->failureReason();
    ProfileSection plain = profile->openSection("Config/Pvr");
    ASSERT_NE(nullptr, plain);
    // sectionName() gives the path of the opened section and is emptied again by closeSection()
    // below.
    EXPECT_STREQ("Config/Pvr", profile->sectionName());
    // Equal handles show that the path was resolved to the same entry, not just to one of the same
    // name.
    EXPECT_EQ(plain, profile->openSection("Config//Pvr/"));
    EXPECT_EQ(plain, profile->openSection("/Config/Pvr"));
    // A path without components stays where it started, at the root; this is a valid section and
    // not a failure.
    ProfileSection root = profile->openSection("");
    EXPECT_NE(nullptr, root);
    EXPECT_EQ(root, profile->openSection("/"));
    EXPECT_EQ(nullptr, profile->openSection("Config/Missing"));
    EXPECT_EQ(nullptr, profile->openSection("Config/Pvr/PVRFeatures"));  // a value is no section
    // A null parent gives null, so a failed open can be passed straight to the next one.
    EXPECT_EQ(nullptr, profile->openSection(nullptr, "Config"));
    // A path given with a parent is resolved from that section, not from the root.
    EXPECT_EQ(profile->openSection("Config/Audio/Deep"), profile->openSection(profile->openSection("Config"), "Audio/Deep"));
    EXPECT_TRUE(profile->closeSection(plain));
    EXPECT_STREQ("", profile->sectionName());
    EXPECT_FALSE(profile->closeSection(nullptr));
}

TEST(ROMProfile, ReadsCheckTheKindAndTheBufferSize) {
    LoadedProfile profile(sampleImage());
    ASSERT_TRUE(profile->initialize());
    ProfileSection pvr = profile->openSection("Config/Pvr");
    uint32_t number = 0;
    EXPECT_TRUE(profile->readValue(pvr, "PVRFeatures", number, 8));
    EXPECT_EQ(1u, number);
    // The kind is checked before the value is used, and the mismatch delivers the default 8 like a
    // missing key.
    EXPECT_FALSE(profile->readValue(pvr, "Suffix", number, 8));  // bytes, not a number
    EXPECT_EQ(8u, number);
    char buffer[8];
    EXPECT_FALSE(profile->readValue(pvr, "PVRFeatures", buffer, sizeof buffer));  // a number, not bytes
    // The length includes the terminator: "abc" counts as 4.
    EXPECT_EQ(4u, profile->getValueLength(pvr, "Suffix"));
    // A known fill is needed so that the check after the refused read can tell an untouched buffer
    // from a partly written one.
    memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(profile->readValue(pvr, "Suffix", buffer, 3));  // one byte short: untouched
    EXPECT_EQ('#', buffer[0]);
    EXPECT_TRUE(profile->readValue(pvr, "Suffix", buffer, 4));   // exactly the stored length
    EXPECT_STREQ("abc", buffer);
    EXPECT_FALSE(profile->readValue(nullptr, "Suffix", buffer, 4));
    // Even without a section the default is stored, so number is defined whichever way the read
    // fails.
    EXPECT_FALSE(profile->readValue(nullptr, "PVRFeatures", number, 3));
    EXPECT_EQ(3u, number);
    // A value and a section of the same name are both found by their own lookups.
    ProfileSection config = profile->openSection("Config");
    EXPECT_TRUE(profile->readValue(config, "Pvr", number, 0));
    EXPECT_EQ(99u, number);
    EXPECT_NE(nullptr, profile->openSection(config, "Pvr"));
    // A value after a nested section is found: the walk skips whole subtrees.
    EXPECT_TRUE(profile->readValue(config, "After", number, 0));
    EXPECT_EQ(0xFFFFFFFEu, number);
    // Only direct children: a grandchild is not a child.
    EXPECT_FALSE(profile->readValue(config, "Level", number, 0));
}

TEST(ROMProfile, EnumeratesDirectChildren) {
    LoadedProfile profile(sampleImage());
    ASSERT_TRUE(profile->initialize());
    ProfileSection config = profile->openSection("Config");
    char name[16];
    // The index counts sections alone. The values "Pvr" and "After" also lie directly below
    // "Config" but take no number here, just as enumSubValues skips the sections.
    ASSERT_TRUE(profile->enumSubSections(config, 0, name, sizeof name));
    EXPECT_STREQ("Pvr", name);
    ASSERT_TRUE(profile->enumSubSections(config, 1, name, sizeof name));
    EXPECT_STREQ("Audio", name);
    EXPECT_FALSE(profile->enumSubSections(config, 2, name, sizeof name));
    EXPECT_FALSE(profile->enumSubSections(config, 1, name, 5));  // "Audio" needs 6 bytes
    EXPECT_TRUE(profile->enumSubSections(config, 1, name, 6));

    // Starts as a kind the call must not report for a value, so the check for a number proves that
    // it was written.
    ProfileItemType kind = PROFILE_ITEM_SECTION;
    unsigned length = 0;
    ASSERT_TRUE(profile->enumSubValues(config, 0, name, sizeof name, &kind, &length));
    EXPECT_STREQ("Pvr", name);
    EXPECT_EQ(PROFILE_ITEM_NUMBER, kind);
    // Kind and length are optional; null means the caller does not want them.
    ASSERT_TRUE(profile->enumSubValues(config, 1, name, sizeof name, nullptr, nullptr));
    EXPECT_STREQ("After", name);
    EXPECT_FALSE(profile->enumSubValues(config, 2, name, sizeof name, &kind, &length));
    ProfileSection pvr = profile->openSection("Config/Pvr");
    ASSERT_TRUE(profile->enumSubValues(pvr, 1, name, sizeof name, &kind, &length));
    EXPECT_STREQ("Suffix", name);
    EXPECT_EQ(PROFILE_ITEM_STRING, kind);
    EXPECT_EQ(4u, length);
    EXPECT_FALSE(profile->enumSubValues(nullptr, 0, name, sizeof name, &kind, &length));
}

TEST(ROMProfile, ReadOnlyAndUnsupportedOperationsFail) {
    LoadedProfile profile(sampleImage());
    ASSERT_TRUE(profile->initialize());
    ProfileSection root = profile->openSection("");
    EXPECT_EQ(nullptr, profile->createSection(root, "New"));
    EXPECT_FALSE(profile->deleteSection(root, "Config"));
    EXPECT_FALSE(profile->createValue(root, "New"));
    EXPECT_FALSE(profile->deleteValue(root, "Other"));
    EXPECT_EQ(nullptr, profile->clone());
    uint8_t byte = 0;
    EXPECT_EQ(0u, profile->copyData(&byte));
    EXPECT_EQ(sampleImage().size(), profile->getDataSize());
    // The temporary vector lives until the end of the full expression, so the pointer stays valid
    // during the check.
    EXPECT_TRUE(ROMProfile::checkDataIntegrity(reinterpret_cast<const ROMProfileHeader*>(sampleImage().data())));
}

TEST(ROMProfile, CopyFlagReadsFromAPrivateCopy) {
    std::vector<uint8_t> image = sampleImage();
    void* buffer = malloc(image.size());
    memcpy(buffer, image.data(), image.size());
    ROMProfile profile(static_cast<ROMProfileHeader*>(buffer), image.size(), true);
    ASSERT_TRUE(profile.initialize());
    // Wiped after initialize(), so a pointer kept into the original would now read zeros and fail
    // the checks below, the one for the profile's name included.
    memset(buffer, 0, image.size());  // the original no longer matters
    uint32_t value = 0;
    EXPECT_TRUE(profile.readValue(profile.openSection("Config/Pvr"), "PVRFeatures", value, 0));
    EXPECT_EQ(1u, value);
    EXPECT_STREQ("hwprofile", profile.getName());
}

// An image built in memory may hold absolute addresses; on a 64-bit PC they are 32-bit, so the
// image lives in the low 2 GiB.
TEST(ROMProfile, AbsoluteAddressesAreUsedForImagesInMemory) {
#ifdef MAP_32BIT
    std::vector<uint8_t> image = sampleImage();
    // The image fields that hold addresses are 32 bits wide, so the mapping must lie low enough
    // for the cast below to lose nothing. The image has to fit into this one page.
    void* low = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (low == MAP_FAILED) GTEST_SKIP() << "no memory below 2 GiB";
    uint8_t* base = static_cast<uint8_t*>(low);
    memcpy(base, image.data(), image.size());
    uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(base));
    // The header word at offset 32 switches the image to absolute addressing; the fields below
    // must then be rebased to match.
    put(image, 32, 1);
    // The root's count, at offset 56, covers all entries below it; one more for the root itself.
    size_t entries = (get(image, 48 + 8) + 1);
    for (size_t i = 0; i < entries; ++i) {
        size_t at = 48 + 20 * i;
        // Turns the offset into an address: with the page at 0x40000000, offset 300 becomes
        // 0x4000012C.
        put(image, at + 16, get(image, at + 16) + address);
        // For kinds 2 to 4 the value field locates bytes elsewhere and must move too. A number
        // keeps its value in that field, so adding the address would corrupt it.
        if (image[at + 4] >= 2 && image[at + 4] <= 4) put(image, at + 12, get(image, at + 12) + address);
    }
    // The profile gets this copy, but the rebased names and byte values point into the low page.
    // That page must stay mapped while the profile is read.
    void* header = malloc(image.size());
    memcpy(header, image.data(), image.size());
    {
        // This constructor takes no length and marks an image held in memory, the case in which
        // absolute addresses are accepted.
        ROMProfile memoryImage(static_cast<ROMProfileHeader*>(header), false);
        ASSERT_TRUE(memoryImage.initialize()) << memoryImage.failureReason();
        char text[8] = {};
        EXPECT_TRUE(memoryImage.readValue(memoryImage.openSection("Config/Pvr"), "Suffix", text, sizeof text));
        EXPECT_STREQ("abc", text);
        char name[16];
        EXPECT_TRUE(memoryImage.enumSubSections(memoryImage.openSection("Config"), 1, name, sizeof name));
        EXPECT_STREQ("Audio", name);
    }
    // The same image from a file is refused.
    LoadedProfile fromFile(image);
    EXPECT_FALSE(fromFile->initialize());
    EXPECT_NE(nullptr, strstr(fromFile->failureReason(), "absolute addressing"));
    munmap(low, 4096);
#else
    GTEST_SKIP() << "no MAP_32BIT";
#endif
}

// Damaged images: each is refused with a reason, and nothing is read out of bounds (ASan).
TEST(ROMProfile, DamagedImagesAreRefusedWithAReason) {
    std::vector<uint8_t> good = sampleImage();
    // The undamaged image must load, or the refusals below would prove nothing about the damage.
    ASSERT_TRUE(LoadedProfile(good)->initialize());
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        const char* reason;
    };
    // Each change is applied to a fresh copy of the good image, so a case has its own damage and
    // nothing from the others.
    auto damaged = [&](auto change) {
        std::vector<uint8_t> image = good;
        change(image);
        return image;
    };
    // The root entry starts at 48, so its kind is at 52 and its count at 56; its first child
    // starts at 68, with its count at 76 and its name offset at 84. Images of 48 or 60 bytes have
    // no room for header and root, which end at 68. A first child given the root's whole count
    // would reach one entry past the root's last.
    std::vector<Case> cases = {
        {"empty", {}, "shorter than its header"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 48), "shorter than its header"},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 5), "truncated"},
        {"bad magic", damaged([](std::vector<uint8_t>& i) { i[0] = 'X'; }), "bad magic"},
        {"total below minimum", damaged([](std::vector<uint8_t>& i) { put(i, 8, 60); }), "smaller than the header"},
        {"name not terminated", damaged([](std::vector<uint8_t>& i) { memset(&i[16], 'n', 16); }), "not terminated"},
        {"root not a section", damaged([](std::vector<uint8_t>& i) { i[52] = 5; }), "not a section"},
        {"root count too big", damaged([](std::vector<uint8_t>& i) { put(i, 56, 1000); }), "root count"},
        {"child count past parent", damaged([](std::vector<uint8_t>& i) { put(i, 68 + 8, get(i, 56)); }), "runs past"},
        {"unknown kind", damaged([](std::vector<uint8_t>& i) { i[68 + 20 * 1 + 4] = 9; }), "unknown kind"},
        {"name offset out", damaged([](std::vector<uint8_t>& i) { put(i, 68 + 16, 0x7FFFFFFF); }), "name offset"},
        {"name runs off the end", damaged([](std::vector<uint8_t>& i) { put(i, 68 + 16, static_cast<uint32_t>(i.size() - 1)); i.back() = 'x'; }), "not terminated"},
        {"absolute from a file", damaged([](std::vector<uint8_t>& i) { put(i, 32, 1); }), "absolute addressing"},
    };
    // A byte value whose bytes lie past the end, and one whose length overflows.
    for (size_t at = 68; at + 20 <= 48 + 20 * (get(good, 56) + 1); at += 20) {
        // The search starts behind the root and takes the first byte value; numbers and sections
        // have no bytes stored elsewhere to misplace.
        if (good[at + 4] != PROFILE_ITEM_STRING) continue;
        // The offset equals the image size, the first position past the end. Capturing by
        // reference is fine because damaged() runs the change at once.
        cases.push_back({"value offset out", damaged([&](std::vector<uint8_t>& i) { put(i, at + 12, static_cast<uint32_t>(i.size())); }), "outside"});
        // Offset plus length must not be summed in 32 bits: 300 + 0xFFFFFFF0 wraps to 284, which
        // would look like an end inside the image.
        cases.push_back({"value length out", damaged([&](std::vector<uint8_t>& i) { put(i, at + 8, 0xFFFFFFF0u); }), "outside"});
        break;
    }
    for (const Case& c : cases) {
        LoadedProfile profile(c.image);
        EXPECT_FALSE(profile->initialize()) << c.what;
        // Matches a part of the message, so that an image refused by a different check than the
        // intended one fails the test.
        EXPECT_NE(nullptr, strstr(profile->failureReason(), c.reason)) << c.what << ": " << profile->failureReason();
        // After a refusal the profile acts as empty: lookups find nothing and the name is ""
        // instead of bytes from the damaged header.
        EXPECT_EQ(nullptr, profile->openSection("Config"));
        EXPECT_STREQ("", profile->getName());
    }
}

// Random damage: whatever initialize accepts can be walked without reading out of bounds.
TEST(ROMProfile, RandomDamageNeverReadsOutOfBounds) {
    std::vector<uint8_t> good = sampleImage();
    // The fixed seed gives the same images in each run, so a failing round can be repeated.
    std::mt19937 random(12345);
    const char* paths[] = {"Config", "Config/Pvr", "Config/Audio/Deep", "Other", "", "a/b/c"};
    const char* keys[] = {"PVRFeatures", "Suffix", "Pvr", "After", "Level", "Name", "Tail"};
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> image = good;
        // With the header intact, these images get past the header checks and put the load on the
        // checks of the entry tree.
        if (round % 3 == 0) {
            // Random bytes behind a plausible header.
            for (size_t i = 48; i < image.size(); ++i) image[i] = static_cast<uint8_t>(random());
        } else {
            int flips = 1 + static_cast<int>(random() % 6);
            // One to six bytes are overwritten. Two may hit the same place or store the value
            // already there, so the image can even stay as it was.
            for (int f = 0; f < flips; ++f) image[random() % image.size()] = static_cast<uint8_t>(random());
        }
        // Also cuts every seventh image, on top of its other damage. The remainder is below the
        // old size, so the result is shorter and may be empty.
        if (round % 7 == 0) image.resize(random() % image.size());
        LoadedProfile profile(image);
        if (!profile->initialize()) {
            // A refusal is a correct outcome here, but it must come with a reason.
            EXPECT_STRNE("", profile->failureReason());
            continue;
        }
        ++accepted;
        for (const char* path : paths) {
            // Damage to a name hash or a kind can make this null. It is passed on unchecked
            // because the calls below must cope with a null section.
            ProfileSection section = profile->openSection(path);
            char buffer[64];
            uint32_t number;
            for (const char* key : keys) {
                // Results are ignored, since a damaged image may hold anything; what counts is
                // that no call reads outside the buffer. Both overloads run on each key, whatever
                // its kind.
                profile->readValue(section, key, number, 0);
                profile->readValue(section, key, buffer, sizeof buffer);
                profile->getValueLength(section, key);
            }
            ProfileItemType kind;
            unsigned length;
            // Indexes past the last child are asked for on purpose, so the walk also reaches the
            // end of each section.
            for (unsigned i = 0; i < 4; ++i) {
                profile->enumSubSections(section, i, buffer, sizeof buffer);
                profile->enumSubValues(section, i, buffer, sizeof buffer, &kind, &length);
            }
            profile->closeSection(section);
        }
    }
    // Without this the test would pass even if each image were refused and nothing had been
    // walked.
    EXPECT_GT(accepted, 0);  // some damage only touches values
}
