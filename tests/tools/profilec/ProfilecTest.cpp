// The profile compiler: text -> image -> text is the identity, errors name their line, and the
// PC product's images hold what the tuner manager and the start-up need.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// The text without comment lines and blank lines.
std::string withoutComments(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        out += line + "\n";
    }
    return out;
}

class Profilec : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/quolt-profilec-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_folder = folder;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + m_folder + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }

    // Runs profilec; its exit status, with its error output in `errors`.
    int run(const std::string& arguments) {
        std::string command = std::string(QUOLT_PROFILEC_PROGRAM) + " " + arguments + " 2>'" + m_folder + "/errors'";
        int status = system(command.c_str());
        errors = readFile(m_folder + "/errors");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string path(const char* name) const { return m_folder + "/" + name; }

    std::string m_folder;
    std::string errors;
};

const char kCanonical[] =
    "profile \"test profile\"\n"
    "Config {\n"
    "    Country {\n"
    "        Country = 13\n"
    "    }\n"
    "    Empty {\n"
    "    }\n"
    "    \"Number of HDMI Connectors\" = 1\n"
    "    Negative = -5\n"
    "    Big = -1\n"
    "    Text = \"quote \\\" backslash \\\\ tab \\t line \\n \\xc2\\xa3\"\n"
    "    EmptyText = \"\"\n"
    "    Raw = bytes 2: 61 62\n"
    "    Binary = bytes 3: 00 ff 10\n"
    "    Other = bytes 4:\n"
    "    Hashed@0x12345678 = 7\n"
    "    \"\"@0x00000001 {\n"
    "        Inner = 1\n"
    "    }\n"
    "}\n"
    "Country = \"a value beside a section of the same name\"\n";

}  // namespace

TEST_F(Profilec, TextImageTextIsTheIdentity) {
    writeFile(path("in.txt"), kCanonical);
    ASSERT_EQ(0, run("compile " + path("in.txt") + " " + path("out.bin"))) << errors;
    ASSERT_EQ(0, run("dump " + path("out.bin") + " " + path("out.txt"))) << errors;
    EXPECT_EQ(kCanonical, readFile(path("out.txt")));
    // And the image of the dump is the same image.
    ASSERT_EQ(0, run("compile " + path("out.txt") + " " + path("again.bin"))) << errors;
    EXPECT_EQ(readFile(path("out.bin")), readFile(path("again.bin")));
}

TEST_F(Profilec, OtherSpellingsCompileToTheCanonicalForm) {
    writeFile(path("in.txt"),
              "# a comment\n\nprofile p  # the name\n  \"Config\"   {  # a section\n\tHex = 0x1F\n"
              "  Neg = -2147483648 # the smallest\n  Max = 4294967295\n  Text = \"#1\" # not a comment inside\n}\n");
    ASSERT_EQ(0, run("compile " + path("in.txt") + " " + path("out.bin"))) << errors;
    ASSERT_EQ(0, run("dump " + path("out.bin") + " " + path("out.txt"))) << errors;
    EXPECT_EQ("profile p\nConfig {\n    Hex = 31\n    Neg = -2147483648\n    Max = -1\n    Text = \"#1\"\n}\n",
              readFile(path("out.txt")));
}

TEST_F(Profilec, ErrorsNameTheirLine) {
    struct Case { const char* text; const char* message; } cases[] = {
        {"Config {\n}\n", "line 1: the text must start with \"profile\""},
        {"profile p\nConfig {\n", "section \"Config\" is not closed"},
        {"profile p\n}\n", "line 2: \"}\" without a section"},
        {"profile p\nKey 5\n", "line 2: \"{\" or \"=\" was expected"},
        {"profile p\nKey = 4294967296\n", "line 2: the number does not fit 32 bits"},
        {"profile p\nKey = \"open\n", "line 2: the quoted text is not closed"},
        {"profile p\nKey = bytes 5: 00\n", "line 2: byte values have kind 2, 3 or 4"},
        {"profile p\nKey = bytes 3: 0g\n", "line 2: bytes are two hexadecimal digits each"},
        {"profile p\nKey = 1 2\n", "line 2: unexpected text after the value"},
        {"profile averyveryverylongname\n", "line 1: a profile name has at most 15 characters"},
    };
    for (const Case& c : cases) {
        writeFile(path("bad.txt"), c.text);
        EXPECT_EQ(1, run("compile " + path("bad.txt") + " " + path("bad.bin"))) << c.text;
        EXPECT_NE(std::string::npos, errors.find(c.message)) << c.text << " gave: " << errors;
    }
}

TEST_F(Profilec, DumpRefusesDamagedImages) {
    writeFile(path("in.txt"), kCanonical);
    ASSERT_EQ(0, run("compile " + path("in.txt") + " " + path("out.bin")));
    std::string image = readFile(path("out.bin"));
    writeFile(path("short.bin"), image.substr(0, image.size() - 1));
    EXPECT_EQ(1, run("dump " + path("short.bin")));
    EXPECT_NE(std::string::npos, errors.find("image refused: total size")) << errors;
    EXPECT_EQ(2, run("frobnicate " + path("in.txt")));
}

// The committed texts are canonical apart from their comments, and the build made their images.
TEST_F(Profilec, PcProfilesRoundTrip) {
    for (const char* name : {"hwprofile", "swprofile"}) {
        std::string source = std::string(QUOLT_PC_PROFILE_SOURCES) + "/" + name + ".txt";
        std::string built = std::string(QUOLT_PC_PROFILE_IMAGES) + "/" + name + ".bin";
        ASSERT_EQ(0, run("dump " + built + " " + path("dump.txt"))) << errors;
        EXPECT_EQ(withoutComments(readFile(source)), readFile(path("dump.txt"))) << name;
        ASSERT_EQ(0, run("compile " + source + " " + path("fresh.bin"))) << errors;
        EXPECT_EQ(readFile(built), readFile(path("fresh.bin"))) << name << ": the built image is out of date";
    }
}

// What the tuner manager and the start-up read from the PC product's profiles.
TEST(PcProfiles, HoldTheProductsSettings) {
    std::vector<ROMProfile*> profiles;
    ProfileCacheEntry::resetAll();
    for (const char* name : {"hwprofile", "swprofile"}) {
        std::string bytes = readFile(std::string(QUOLT_PC_PROFILE_IMAGES) + "/" + name + ".bin");
        ASSERT_FALSE(bytes.empty()) << name;
        void* buffer = malloc(bytes.size());
        memcpy(buffer, bytes.data(), bytes.size());
        profiles.push_back(new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false));
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(profiles.back())) << profiles.back()->failureReason();
    }
    char tuner[32] = {};
    EXPECT_TRUE(Profile_GetTunerName(tuner, sizeof tuner));
    EXPECT_STREQ("DVBT2_SonyMaxlinear", tuner);
    EXPECT_EQ(2, Profile_GetNumberOfTuners(tuner));
    EXPECT_EQ(1, Profile_IsDVBT2Enabled());
    EXPECT_EQ(4, Profile_GetMemoryMapType());
    EXPECT_EQ(0, Profile_GetNumberOfPhysicalDrives());
    char rcType[21] = {};
    EXPECT_TRUE(Profile_GetRemoteControllerType(rcType, sizeof rcType));
    EXPECT_EQ(47, Profile_GetRemoteControllerCode(rcType, "KeyEpg"));
    EXPECT_EQ(255, Profile_GetRemoteControllerCode(rcType, "KeyPip"));
    EXPECT_EQ(1, Profile_IsRemoteControlTypePVR());

    EXPECT_EQ(13, Profile_GetCountry());  // United Kingdom
    EXPECT_EQ(1, Profile_GetLanguage());
    EXPECT_EQ(1, Profile_IsPVRFeaturesEnabled());
    EXPECT_EQ(1, Profile_IsExternalHarddiskEnabled());
    EXPECT_EQ(1, Profile_IsTerrestrialTunerEnabled());
    EXPECT_EQ(0, Profile_GetSatelliteSupportEnabled());
    EXPECT_EQ(0, Profile_GetNumberOfPrimers());
    EXPECT_EQ(0, Profile_IsHotelModeEnabled());
    EXPECT_EQ(1, Profile_GetConnectivityEnabled());
    EXPECT_EQ(1, Profile_IsHbbTvEnabled());
    char mheg[21] = {};
    EXPECT_TRUE(Profile_GetMHEGIdentifier(mheg));
    EXPECT_STREQ("760", mheg);
    char customer[256] = {};
    EXPECT_TRUE(Profile_GetCustomerName(customer));
    EXPECT_STREQ("QUOLT", customer);
    EXPECT_EQ(0, isSpecialCustomer());

    for (ROMProfile* profile : profiles) {
        ProfileManager::getInstance().detachProfile(profile);
        delete profile;
    }
    ProfileCacheEntry::resetAll();
}
