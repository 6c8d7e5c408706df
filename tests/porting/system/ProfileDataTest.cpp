// Profile data files: where the loader looks, what it prints, and the start-up attachment.
#include "porting/system/zaz_profile_data.h"
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A root folder of the test's own, removed afterwards.
class ProfileDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/quolt-profile-data-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_root = folder;
        m_rootVariable.set(m_root);
        ProfileCacheEntry::resetAll();
    }
    void TearDown() override {
        for (const char* name : {"hwprofile", "swprofile"}) {
            AnyProfile* profile = nullptr;
            if (ProfileManager::getInstance().getProfile(name, profile)) {
                ProfileManager::getInstance().detachProfile(profile);
                delete profile;
            }
        }
        ProfileCacheEntry::resetAll();
        m_rootVariable.restore();
        std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }

    // Writes bytes to a path below the root, making its folders.
    std::string write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::string full = m_root + path;
        std::string command = "mkdir -p '" + full.substr(0, full.rfind('/')) + "'";
        EXPECT_EQ(0, system(command.c_str()));
        std::ofstream out(full, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

    std::string load(const char* name, ROMProfileHeader** image, unsigned long* size = nullptr) {
        testing::internal::CaptureStdout();
        *image = ZAZ_LoadProfileData(name, size);
        return testing::internal::GetCapturedStdout();
    }

    std::string m_root;
    RootVariable m_rootVariable;
};

std::vector<uint8_t> image(const char* name, uint32_t country) {
    ProfileImageBuilder builder(name);
    builder.setNumber("Config/Country", "Country", country);
    return builder.build();
}

}  // namespace

TEST_F(ProfileDataTest, LoadsFromTheProfileFolderAndPrintsTheMessages) {
    std::vector<uint8_t> bytes = image("hwprofile", 1);
    std::string path = write("/root/rootfs_rarely_rw/hw_sw_profile/hwprofile.bin", bytes);
    ROMProfileHeader* loaded = nullptr;
    unsigned long size = 0;
    std::string out = load("hwprofile", &loaded, &size);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(0, memcmp(bytes.data(), loaded, bytes.size()));
    EXPECT_EQ("ZAZ_PROFILE INFO: loadProfile() \nLoad file " + path + "\nZAZ_PROFILE INFO: loadProfile() Loaded from " +
                  path + ", size " + std::to_string(bytes.size()) + " \n\n",
              out);
    ROMProfileHeader* pointer = loaded;
    ZAZ_ReleaseProfileData(&pointer);
    EXPECT_EQ(loaded, pointer);  // left as it was
    ZAZ_ReleaseProfileData(nullptr);
}

TEST_F(ProfileDataTest, AMissingFileGivesTheMessageAndNull) {
    ROMProfileHeader* loaded = reinterpret_cast<ROMProfileHeader*>(1);
    std::string out = load("swprofile", &loaded);
    EXPECT_EQ(nullptr, loaded);
    EXPECT_EQ("ZAZ_PROFILE INFO: loadProfile() \nProfile file " + m_root +
                  "/root/rootfs_rarely_rw/hw_sw_profile/swprofile.bin doesn't exist!\n",
              out);
}

TEST_F(ProfileDataTest, LanguageProfilePrefersTheWritableCopy) {
    std::string fallback = write("/root/lang_profile/langprofile.bin", image("langprofile", 2));
    ROMProfileHeader* loaded = nullptr;
    EXPECT_NE(std::string::npos, load("langprofile", &loaded).find("Loaded from " + fallback));
    ASSERT_NE(nullptr, loaded);
    ZAZ_ReleaseProfileData(&loaded);

    std::string writable = write("/root/rootfs_frequent_rw/profile/langprofile.bin", image("langprofile", 3));
    EXPECT_NE(std::string::npos, load("langprofile", &loaded).find("Loaded from " + writable));
    ZAZ_ReleaseProfileData(&loaded);

    // The name only has to match "langprofile" over its own length.
    write("/root/lang_profile/lang.bin", image("lang", 2));
    EXPECT_NE(std::string::npos, load("lang", &loaded).find("/root/lang_profile/lang.bin"));
    ZAZ_ReleaseProfileData(&loaded);

    // A writable copy that cannot be read as a file (here a folder) is passed over.
    ASSERT_EQ(0, mkdir((m_root + "/root/rootfs_frequent_rw/profile/langp.bin").c_str(), 0755));
    write("/root/lang_profile/langp.bin", image("langp", 2));
    EXPECT_NE(std::string::npos, load("langp", &loaded).find("Loaded from " + m_root + "/root/lang_profile/langp.bin"));
    ZAZ_ReleaseProfileData(&loaded);
}

TEST_F(ProfileDataTest, CheckProfileFilesIsNotSupported) {
    int anything = 5;
    EXPECT_EQ(13, ZAZ_CheckProfileFiles(nullptr));
    EXPECT_EQ(13, ZAZ_CheckProfileFiles(&anything));
}

TEST_F(ProfileDataTest, StartUpAttachesBothProfiles) {
    write("/root/rootfs_rarely_rw/hw_sw_profile/hwprofile.bin", image("hwprofile", 1));
    write("/root/rootfs_rarely_rw/hw_sw_profile/swprofile.bin", image("swprofile", 13));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(zaz_AttachStartupProfiles());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("profile swprofile attached")) << out;
    EXPECT_EQ(13, Profile_GetCountry());
}

TEST_F(ProfileDataTest, StartUpReportsARefusedImageAndGoesOnWithTheDefaults) {
    std::vector<uint8_t> truncated = image("hwprofile", 1);
    truncated.resize(truncated.size() - 3);
    write("/root/rootfs_rarely_rw/hw_sw_profile/hwprofile.bin", truncated);
    std::vector<uint8_t> garbage(200, 0xA5);
    write("/root/rootfs_rarely_rw/hw_sw_profile/swprofile.bin", garbage);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(zaz_AttachStartupProfiles());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ZAZ_PROFILE ERROR: ")) << out;
    EXPECT_NE(std::string::npos, out.find("profile hwprofile refused: total size")) << out;
    EXPECT_NE(std::string::npos, out.find("profile swprofile refused: bad magic")) << out;
    EXPECT_EQ(4, Profile_GetCountry());
    EXPECT_EQ(4, Profile_GetHDMINumber());
}

// A root folder with only "swprofile": the missing "hwprofile" is named, and the software
// profile's settings are there all the same.
TEST_F(ProfileDataTest, StartUpLoadsEachProfileOnItsOwn) {
    write("/root/rootfs_rarely_rw/hw_sw_profile/swprofile.bin", image("swprofile", 13));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(zaz_AttachStartupProfiles());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("hwprofile.bin doesn't exist!")) << out;
    EXPECT_NE(std::string::npos, out.find("profile hwprofile not loaded, its settings take their defaults")) << out;
    EXPECT_NE(std::string::npos, out.find("profile swprofile attached")) << out;
    EXPECT_EQ(13, Profile_GetCountry());
    EXPECT_EQ(4, Profile_GetHDMINumber());  // a hardware setting: its default

    // Neither file: both are named.
    TearDown();
    SetUp();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(zaz_AttachStartupProfiles());
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("profile hwprofile not loaded")) << out;
    EXPECT_NE(std::string::npos, out.find("profile swprofile not loaded")) << out;
}
