// Name-value configuration files: what a line holds, lookups, changes and the rewrite.
#include "porting/system/zaz_fs_config.h"

#include "PortingTestSupport.h"

#include <csignal>
#include <sys/resource.h>

namespace {

class ConfigFileTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        zaz_fs_set_initialised(true);
    }

    // The value of name after loading a file holding text alone ("<none>" when not set).
    std::string valueIn(const std::string& text, const char* name) {
        zaz_fs_config_clear();
        writeFile("/cfg", text);
        char value[ZAZ_FS_CONFIG_VALUE_SIZE] = "<none>";
        EXPECT_EQ(0, ZAZ_FsConfigGetValue(path("/cfg").c_str(), name, value));
        return value;
    }
};

TEST_F(ConfigFileTest, LinesAreReadAsTheFormatSays) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    };
    static const Case cases[] = {
        {"gateway = 192.168.1.1\n", "gateway", "192.168.1.1"},
        {"\t key\t=\tval  ignored after the value\n", "key", "val"},
        {"opts=a=b\n", "opts", "a=b"},
        {"path=/a/b\\c:d?e&f(g),h;i-j_k.l\n", "path", "/a/b\\c:d?e&f(g),h;i-j_k.l"},
        {"//dns=1.2.3.4\n", "//dns", "<none>"},
        {"dns//=1\n", "dns//", "1"},
        {"ip=0.0.0.0\n", "ip", "<none>"},
        {"mask=255.255.255.255\n", "mask", "<none>"},
        {"name value\n", "name", "<none>"},
        {"x@=1\n", "x", "<none>"},
        {"a=1\rb=2\r", "b", "2"},
        {"first=1\nlast=2", "last", "<none>"},  // a last line without a line end is not taken
        {"first=1\nlast=2", "first", "1"},
        {"dup=1\ndup=2\n", "dup", "2"},
        {"", "any", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, valueIn(c.text, c.name)) << c.text;
}

TEST_F(ConfigFileTest, TokensAcrossTheWindowEdgeAreReadWhole) {
    std::string text(250, ' ');
    text += "crossing=the-window-edge\n";
    text += std::string(300, 'z') + "=too-long-name\n";  // longer than the window: the parse ends
    text += "after=1\n";
    EXPECT_EQ("the-window-edge", valueIn(text, "crossing"));
    EXPECT_EQ("<none>", valueIn(text, "after"));
}

TEST_F(ConfigFileTest, TokensAreFoundOneByOne) {
    char window[] = "  name\t=opts=a\r\n";
    char* position = window;
    int remaining = static_cast<int>(strlen(window));
    char* start = nullptr;
    char* end = nullptr;
    ASSERT_EQ(ZAZ_FS_CONFIG_TOKEN, ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, ZAZ_FS_CONFIG_NAME));
    EXPECT_EQ("name", std::string(start, end));
    ASSERT_EQ(ZAZ_FS_CONFIG_TOKEN, ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, ZAZ_FS_CONFIG_EQUALS));
    EXPECT_EQ("=", std::string(start, end));
    ASSERT_EQ(ZAZ_FS_CONFIG_TOKEN, ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, ZAZ_FS_CONFIG_VALUE));
    EXPECT_EQ("opts=a", std::string(start, end));
    EXPECT_EQ(ZAZ_FS_CONFIG_END_OF_LINE, ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, ZAZ_FS_CONFIG_SKIP));
    EXPECT_EQ(ZAZ_FS_CONFIG_END_OF_LINE, ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, ZAZ_FS_CONFIG_NAME));
    EXPECT_EQ(ZAZ_FS_CONFIG_REFILL, ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, ZAZ_FS_CONFIG_NAME));

    // A token that reaches the window's end is scanned again after the refill.
    char cut[] = "key=va";
    position = cut + 4;
    remaining = 2;
    EXPECT_EQ(ZAZ_FS_CONFIG_REFILL, ZAZ_FsConfigGetTok(&position, &remaining, &start, &end, ZAZ_FS_CONFIG_VALUE));
    EXPECT_EQ(cut + 4, position);
    EXPECT_EQ(2, remaining);
}

TEST_F(ConfigFileTest, ChangesRewriteTheFileNewestFirst) {
    std::string file = path("/net.conf");
    writeFile("/net.conf", "Gateway=10.0.0.1\ndns=10.0.0.2\n");
    // A name differing only in case changes the stored setting; an exact lookup of the other
    // case then finds nothing.
    ASSERT_EQ(0, ZAZ_FsConfigSetValue(file.c_str(), "gateway", "10.0.0.254"));
    EXPECT_EQ("dns=10.0.0.2\nGateway=10.0.0.254\n", readFile("/net.conf"));
    char value[ZAZ_FS_CONFIG_VALUE_SIZE] = "<none>";
    EXPECT_EQ(0, ZAZ_FsConfigGetValue(file.c_str(), "gateway", value));
    EXPECT_STREQ("<none>", value);
    EXPECT_EQ(0, ZAZ_FsConfigGetValue(file.c_str(), "Gateway", value));
    EXPECT_STREQ("10.0.0.254", value);

    ASSERT_EQ(0, ZAZ_FsConfigSetValue(file.c_str(), "mtu", "1500"));
    EXPECT_EQ("mtu=1500\ndns=10.0.0.2\nGateway=10.0.0.254\n", readFile("/net.conf"));
    EXPECT_EQ(0, ZAZ_FsConfigGetValue(file.c_str(), "mtu", nullptr));
}

// A write cut short (the file system takes only 20 more bytes, as when the power goes): the old
// file stays whole and no part of the new one is left.
TEST_F(ConfigFileTest, ACutRewriteLeavesTheOldFileWhole) {
    std::string file = path("/net.conf");
    const std::string before = "Gateway=10.0.0.1\ndns=10.0.0.2\nmtu=1500\nname=receiver-in-the-hall\n";
    writeFile("/net.conf", before);
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    struct rlimit cut = saved;
    cut.rlim_cur = 20;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &cut));
    ZAZ_FsError result = ZAZ_FsConfigSetValue(file.c_str(), "dns", "192.168.100.200");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(13, result);
    EXPECT_EQ(before, readFile("/net.conf"));
    EXPECT_FALSE(exists("/net.conf.new"));
}

// A value or name with a line break would add lines of its own: refused, the file unchanged.
TEST_F(ConfigFileTest, LineBreaksAreRefused) {
    std::string file = path("/net.conf");
    writeFile("/net.conf", "dns=10.0.0.2\n");
    EXPECT_EQ(7, ZAZ_FsConfigSetValue(file.c_str(), "dns", "1.2.3.4\nGateway=6.6.6.6"));
    EXPECT_EQ(7, ZAZ_FsConfigSetValue(file.c_str(), "dns", "1.2.3.4\rGateway=6.6.6.6"));
    EXPECT_EQ(7, ZAZ_FsConfigSetValue(file.c_str(), "x\nGateway", "6.6.6.6"));
    EXPECT_EQ("dns=10.0.0.2\n", readFile("/net.conf"));
}

TEST_F(ConfigFileTest, SettingsRoundTripThroughTheFile) {
    std::string file = path("/settings.conf");
    std::vector<std::pair<std::string, std::string>> settings;
    for (int i = 0; i < 60; ++i) settings.push_back({"key" + std::to_string(i), "value/" + std::to_string(i * 7) + "=x"});
    for (const auto& setting : settings) ASSERT_EQ(0, ZAZ_FsConfigSetValue(file.c_str(), setting.first.c_str(), setting.second.c_str()));

    zaz_fs_config_clear();
    ZAZ_FsConfigList* list = ZAZ_FsConfigLoad(file.c_str());
    ASSERT_NE(nullptr, list);
    size_t count = 0;
    for (ZAZ_FsConfigEntry* entry = *list; entry != nullptr; entry = entry->next) ++count;
    EXPECT_EQ(settings.size(), count);
    for (const auto& setting : settings) {
        char value[ZAZ_FS_CONFIG_VALUE_SIZE] = "";
        EXPECT_EQ(0, ZAZ_FsConfigGetValue(file.c_str(), setting.first.c_str(), value));
        EXPECT_EQ(setting.second, value);
    }

    // The list is never emptied: a file written later holds the settings of every file loaded.
    std::string other = path("/other.conf");
    ASSERT_EQ(0, ZAZ_FsConfigSetValue(other.c_str(), "own", "1"));
    EXPECT_NE(std::string::npos, readFile("/other.conf").find("key0=value/0=x\n"));

    EXPECT_EQ(13, ZAZ_FsConfigRestore(path("/no/such/folder/file").c_str(), *list));
    writeFile("/empty.conf", "");
    EXPECT_EQ(nullptr, ZAZ_FsConfigLoad(path("/empty.conf").c_str()));  // nothing to parse
    EXPECT_EQ(list, ZAZ_FsConfigLoad(path("/missing.conf").c_str()));
}

}  // namespace
