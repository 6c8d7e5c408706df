// The boot loader's environment in the "nvram" flash partition: reading variables, changing one
// and rewriting, byte for byte against a fixture environment, and the partitions by name.
#include "porting/system/zaz_cfe_env.h"

#include "PortingTestSupport.h"

#include <regex>

namespace {

const unsigned kNvramSize = 0x20000;

// One record: the type, its length (one byte for odd types, two big-endian for even ones) and
// the data.
std::string record(unsigned char type, const std::string& data) {
    std::string bytes(1, static_cast<char>(type));
    if ((type & 1) != 0) {
        bytes += static_cast<char>(data.size());
    } else {
        bytes += static_cast<char>(data.size() >> 8);
        bytes += static_cast<char>(data.size() & 0xFF);
    }
    return bytes + data;
}

// A variable record: flags 0, then NAME=VALUE.
std::string variable(const std::string& name, const std::string& value) {
    return record(1, std::string(1, '\0') + name + "=" + value);
}

// The fixture environment: variables among records of other kinds.
const std::string kBoot = variable("BOOT_DEVICE", "flash0.kernel");
const std::string kOtherEven = record(2, std::string(300, 'k'));
const std::string kMac = variable("ETH0_HWADDR", "00:11:22:33:44:55");
const std::string kOtherOdd = record(3, "misc");
const std::string kUartRx = variable("UART_RX_ENABLED", "1");
const std::string kStartup = variable("STARTUP", "boot -z -elf flash0.kernel:");
const std::string kEnvironment = kBoot + kOtherEven + kMac + kOtherOdd + kUartRx + kStartup + std::string(1, '\0');

class CfeEnvTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        ASSERT_TRUE(plat_add_flash_image(0, "loader", 0x40000));
        ASSERT_TRUE(plat_add_flash_image(2, "nvram", kNvramSize));
        zaz_CfeEnvInit();
        writeNvram(kEnvironment);
    }

    // The partition's whole image: the environment, then erased flash.
    static std::string image(const std::string& environment) {
        std::string bytes(kNvramSize, '\xFF');
        bytes.replace(0, environment.size(), environment);
        return bytes;
    }

    void writeNvram(const std::string& environment) { writeFile("/dev/mtd2", image(environment)); }
    std::string nvram() const { return readFile("/dev/mtd2"); }

    std::string read(const char* name) {
        char value[ZAZ_CFE_VALUE_SIZE];
        memset(value, 'z', sizeof value);
        return read_cfe_env(name, value) == 1 ? std::string(value) : std::string("<missing>");
    }
};

TEST_F(CfeEnvTest, ReadsVariablesByTheirWholeName) {
    EXPECT_EQ("flash0.kernel", read("BOOT_DEVICE"));
    EXPECT_EQ("00:11:22:33:44:55", read("ETH0_HWADDR"));
    EXPECT_EQ("1", read("UART_RX_ENABLED"));
    EXPECT_EQ("boot -z -elf flash0.kernel:", read("STARTUP"));
    EXPECT_EQ("<missing>", read("UART_TX_ENABLED"));
    EXPECT_EQ("<missing>", read("ETH0"));
    EXPECT_EQ("<missing>", read("ETH0_HWADDR_"));
    EXPECT_EQ("<missing>", read("misc"));
}

TEST_F(CfeEnvTest, ValueOfTheSameLengthChangesOnlyItsBytes) {
    ASSERT_EQ(1, write_cfe_env("ETH0_HWADDR", "aa:bb:cc:dd:ee:ff"));
    std::string expected = image(kEnvironment);
    size_t at = kEnvironment.find("00:11:22:33:44:55");
    expected.replace(at, 17, "aa:bb:cc:dd:ee:ff");
    EXPECT_TRUE(nvram() == expected);
    EXPECT_EQ("aa:bb:cc:dd:ee:ff", read("ETH0_HWADDR"));
}

// A value of another length moves the variable to the end; every other record keeps its bytes
// and its order. What lay behind the old end stays as it was.
TEST_F(CfeEnvTest, ValueOfAnotherLengthMovesTheVariableToTheEnd) {
    ASSERT_EQ(1, write_cfe_env("BOOT_DEVICE", "usb0"));
    std::string rewritten =
        kOtherEven + kMac + kOtherOdd + kUartRx + kStartup + variable("BOOT_DEVICE", "usb0") + std::string(1, '\0');
    std::string expected = image(kEnvironment);
    expected.replace(0, rewritten.size(), rewritten);
    EXPECT_TRUE(nvram() == expected);
    EXPECT_EQ("usb0", read("BOOT_DEVICE"));
    EXPECT_EQ("00:11:22:33:44:55", read("ETH0_HWADDR"));
    EXPECT_EQ("boot -z -elf flash0.kernel:", read("STARTUP"));

    // A longer value of the last variable: it is rewritten in its own place at the end.
    ASSERT_EQ(1, write_cfe_env("BOOT_DEVICE", "flash1.kernel-long"));
    rewritten = kOtherEven + kMac + kOtherOdd + kUartRx + kStartup + variable("BOOT_DEVICE", "flash1.kernel-long") +
                std::string(1, '\0');
    expected.replace(0, rewritten.size(), rewritten);
    EXPECT_TRUE(nvram() == expected);
}

// A name that occurs twice: reads see the first copy, and every write changes what reads see.
TEST_F(CfeEnvTest, AWriteChangesTheCopyOfADuplicatedNameThatReadsSee) {
    writeNvram(variable("BOOT_DEVICE", "first") + kMac + variable("BOOT_DEVICE", "second") + kStartup +
               std::string(1, '\0'));
    EXPECT_EQ("first", read("BOOT_DEVICE"));
    ASSERT_EQ(1, write_cfe_env("BOOT_DEVICE", "fresh"));  // the same length
    EXPECT_EQ("fresh", read("BOOT_DEVICE"));
    ASSERT_EQ(1, write_cfe_env("BOOT_DEVICE", "usb0"));  // another length: one copy is left, at the end
    EXPECT_EQ("usb0", read("BOOT_DEVICE"));
    std::string expected = kMac + kStartup + variable("BOOT_DEVICE", "usb0") + std::string(1, '\0');
    EXPECT_TRUE(nvram().compare(0, expected.size(), expected) == 0);
    EXPECT_EQ("00:11:22:33:44:55", read("ETH0_HWADDR"));
    EXPECT_EQ("boot -z -elf flash0.kernel:", read("STARTUP"));
}

TEST_F(CfeEnvTest, NewVariableIsAppendedAndItsNeighbourKept) {
    ASSERT_EQ(1, write_cfe_env("UART_TX_ENABLED", "0"));
    std::string rewritten = kEnvironment.substr(0, kEnvironment.size() - 1) + variable("UART_TX_ENABLED", "0") +
                            std::string(1, '\0');
    std::string expected = image(kEnvironment);
    expected.replace(0, rewritten.size(), rewritten);
    EXPECT_TRUE(nvram() == expected);
    EXPECT_EQ("1", read("UART_RX_ENABLED"));
    EXPECT_EQ("0", read("UART_TX_ENABLED"));
}

TEST_F(CfeEnvTest, EmptyEnvironmentTakesItsFirstRecordAtTheStart) {
    writeNvram(std::string(1, '\0'));
    EXPECT_EQ("<missing>", read("ETH0_HWADDR"));
    ASSERT_EQ(1, write_cfe_env("ETH0_HWADDR", "02:00:00:51:00:01"));
    std::string expected = image(variable("ETH0_HWADDR", "02:00:00:51:00:01") + std::string(1, '\0'));
    EXPECT_TRUE(nvram() == expected);
}

// A record holds at most 253 bytes of name and value; a longer pair changes nothing.
TEST_F(CfeEnvTest, OverlongVariableIsRefusedBeforeAnythingChanges) {
    std::string before = nvram();
    EXPECT_EQ(0, write_cfe_env("BOOT_DEVICE", std::string(253 - 11 + 1, 'v').c_str()));
    EXPECT_EQ(0, write_cfe_env("", "x"));
    EXPECT_EQ(0, write_cfe_env("A=B", "x"));
    EXPECT_TRUE(nvram() == before);
    std::string longest(253 - 11, 'v');
    EXPECT_EQ(1, write_cfe_env("BOOT_DEVICE", longest.c_str()));
    EXPECT_EQ(longest, read("BOOT_DEVICE"));
}

TEST_F(CfeEnvTest, MacAddressIsTakenWithDashesOnly) {
    char given[] = "0a-1B-2c-3D-4e-5F and more";
    ASSERT_EQ(1, zaz_CfeSetMacAddress(given));
    EXPECT_STREQ("0a:1B:2c:3D:4e:5F", given);
    EXPECT_EQ("0a:1B:2c:3D:4e:5F", read("ETH0_HWADDR"));

    char colons[] = "00:11:22:33:44:66";
    char shortText[] = "00-11-22";
    EXPECT_EQ(0, zaz_CfeSetMacAddress(colons));
    EXPECT_EQ(0, zaz_CfeSetMacAddress(shortText));
    EXPECT_EQ(0, zaz_CfeSetMacAddress(nullptr));
    EXPECT_EQ("0a:1B:2c:3D:4e:5F", read("ETH0_HWADDR"));
}

TEST_F(CfeEnvTest, PartitionsAreFoundByTheirQuotedName) {
    ASSERT_TRUE(plat_add_flash_partition(11, "backup", 0x800000));
    EXPECT_EQ(0, get_mtd_device_no("loader"));
    EXPECT_EQ(2, get_mtd_device_no("nvram"));
    EXPECT_EQ(11, get_mtd_device_no("backup"));
    EXPECT_EQ(-1, get_mtd_device_no("nv"));
    EXPECT_EQ(-1, get_mtd_device_no("Loader"));

    unlink(path("/proc/mtd").c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, get_mtd_device_no("nvram"));
    EXPECT_EQ(0, read_cfe_env("ETH0_HWADDR", nullptr));
    char value[ZAZ_CFE_VALUE_SIZE];
    EXPECT_EQ(0, read_cfe_env("ETH0_HWADDR", value));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("ZAZ CFE ERROR:  get_mtd_device_no() get_mtd_device_no: fopen() @ " +
                                              path("/proc/mtd") + " failed, errno = 2\n"));
    EXPECT_NE(std::string::npos, printed.find("ZAZ CFE ERROR:  read_cfe_env() No 'nvram' partition found.!"));
}

TEST_F(CfeEnvTest, BootloaderVersionIsTheLastEightBytesOfTheFirst128KiB) {
    std::string loader = readFile("/dev/mtd0");
    loader.replace(0x1FFF8, 8, "QLT-1.07");
    writeFile("/dev/mtd0", loader);
    char version[9];
    ASSERT_EQ(1, ZAZ_GetBootloaderVersion(version));
    EXPECT_STREQ("QLT-1.07", version);

    // Without a "loader" partition the "cfe" one is read.
    writeFile("/proc/mtd", "dev:    size   erasesize  name\nmtd0: 00040000 00020000 \"cfe\"\n");
    ASSERT_EQ(1, ZAZ_GetBootloaderVersion(version));
    EXPECT_STREQ("QLT-1.07", version);
    writeFile("/proc/mtd", "dev:    size   erasesize  name\n");
    EXPECT_EQ(0, ZAZ_GetBootloaderVersion(version));
}

}  // namespace
