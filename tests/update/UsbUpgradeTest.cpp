// The upgrade from a USB stick that quolt-usb plugs in: images with their signature files are
// taken by the version rules, unsigned or wrongly signed images are refused, an image is written
// in blocks of 128 KiB and activated into the flash stand-in, and a cancel between blocks frees it.
#include "UpdateTestSupport.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_removable.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "update/SoftwareUpgrader.h"
#include "utilities/QuoltCrc.h"

#include <condition_variable>
#include <thread>

namespace usbupgradetest {

using Bytes = updatetest::Bytes;

std::mutex s_lock;
std::condition_variable s_changed;
std::vector<unsigned> s_drives;

void detected(void*, ZAZ_RemovableDeviceStatus status, const char*, ZAZ_RemovableDeviceType, uint8_t drive, fs_type_t) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (status == ZAZ_REMOVABLE_CONNECTED) s_drives.push_back(drive);
    s_changed.notify_all();
}

void putLittle32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// An image of size bytes in all: the header with CRC, DCF name, length and version, then data.
Bytes makeImage(size_t size, const char* name, uint32_t version) {
    Bytes image(size);
    for (size_t i = ZAZ_IMAGE_HEADER_SIZE; i < size; ++i) image[i] = static_cast<unsigned char>((i * 17 + version) % 253);
    memcpy(&image[ZAZ_IMAGE_HEADER_DCF_NAME], name, strlen(name));
    putLittle32(image, ZAZ_IMAGE_HEADER_LENGTH, static_cast<uint32_t>(size));
    putLittle32(image, ZAZ_IMAGE_HEADER_VERSION, version);
    uint32_t crc = static_cast<uint32_t>(
        Quolt_CalculateCrcValueWithTables(0xFFFFFFFF, image.data() + ZAZ_IMAGE_HEADER_SIZE,
                                          static_cast<unsigned>(size - ZAZ_IMAGE_HEADER_SIZE)));
    putLittle32(image, ZAZ_IMAGE_HEADER_CRC, crc);
    return image;
}

const char kName[] = "/0009E5/quolt_box.dcf";

class UsbUpgrade : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        {
            std::lock_guard<std::mutex> hold(s_lock);
            s_drives.clear();
        }
        zaz_fs_set_initialised(true);
        ASSERT_TRUE(updatetest::makeKey("maker", 1, 1));
        ASSERT_TRUE(updatetest::makeKey("foreign", 0, 0));
        makeFolder("/stick");
    }
    void TearDown() override {
        zaz_removable_stop();
        zaz_fs_set_initialised(false);
        PortingRootTest::TearDown();
    }

    // Puts the image on the stick as file, signed by key (none: no signature file).
    void putImage(const std::string& file, const Bytes& image, const std::string& key) {
        updatetest::writeBytes(path("/stick/" + file), image);
        if (!key.empty()) {
            ASSERT_TRUE(updatetest::run("openssl dgst -sha256 -sign '" + updatetest::privateKey(key) + "' -out '" +
                                        path("/stick/" + file + ".sig") + "' '" + path("/stick/" + file) + "'"));
        }
    }

    // Plugs the stick in; its directory specification.
    std::string plug() {
        std::string command = "quolt-usb plug sdb '" + path("/stick") + "'";
        EXPECT_EQ(0, system(command.c_str()));
        EXPECT_TRUE(ZAZ_RemovableDeviceInit(nullptr, detected));
        std::unique_lock<std::mutex> hold(s_lock);
        EXPECT_TRUE(s_changed.wait_for(hold, std::chrono::seconds(30), [] { return !s_drives.empty(); }));
        return s_drives.empty() ? std::string() : std::to_string(s_drives[0]) + ",a:/";
    }

    // Puts a signed "upgrade.bin" of size bytes on the stick, plugs it and loads it.
    void loadImage(SoftwareUpgrader& upgrader, size_t size) {
        putImage("upgrade.bin", makeImage(size, kName, 298), "maker");
        std::string directory = plug();
        bool forced = false;
        long version = 0;
        ASSERT_TRUE(upgrader.searchForSoftwareUpgrade(directory.c_str(), 297, kName, forced, version));
    }
};

// The version rules and the signatures, one stick each.
TEST_F(UsbUpgrade, SignedImagesAreTakenByTheVersionRules) {
    struct Case {
        const char* name;
        const char* file;
        uint32_t version;
        const char* dcfName;
        const char* key;
        bool found;
        bool forced;
    };
    const Case cases[] = {
        {"a newer image", "upgrade.bin", 298, kName, "maker", true, false},
        {"the same version", "upgrade.bin", 297, kName, "maker", false, false},
        {"a forced image of the same version", "force_upgrade.bin", 297, kName, "maker", true, true},
        {"a forced image that is newer", "force_upgrade.bin", 300, kName, "maker", true, false},
        {"another receiver's image", "upgrade.bin", 298, "/0009E5/other.dcf", "maker", false, false},
        {"an unsigned image", "upgrade.bin", 298, kName, "", false, false},
        {"an image signed by a foreign key", "force_upgrade.bin", 298, kName, "foreign", false, false},
    };
    std::string directory = plug();
    ASSERT_FALSE(directory.empty());
    for (const Case& c : cases) {
        ASSERT_EQ(0, system(("rm -f '" + path("/stick") + "'/*").c_str()));
        putImage(c.file, makeImage(5000, c.dcfName, c.version), c.key);
        SoftwareUpgrader upgrader;
        ASSERT_TRUE(upgrader.initialise());
        bool forced = false;
        long version = 0;
        EXPECT_EQ(c.found, upgrader.searchForSoftwareUpgrade(directory.c_str(), 297, kName, forced, version)) << c.name;
        EXPECT_EQ(c.found, upgrader.imageLoaded()) << c.name;
        if (c.found) {
            EXPECT_EQ(c.forced, forced) << c.name;
            EXPECT_EQ(static_cast<long>(c.version), version) << c.name;
        }
    }
    // A signature of other bytes, or one of a damaged image, is no signature of this image.
    ASSERT_EQ(0, system(("rm -f '" + path("/stick") + "'/*").c_str()));
    Bytes image = makeImage(5000, kName, 298);
    putImage("upgrade.bin", image, "maker");
    image[4000] ^= 1;
    putLittle32(image, ZAZ_IMAGE_HEADER_CRC, static_cast<uint32_t>(Quolt_CalculateCrcValueWithTables(
                                                 0xFFFFFFFF, image.data() + ZAZ_IMAGE_HEADER_SIZE, 5000 - ZAZ_IMAGE_HEADER_SIZE)));
    updatetest::writeBytes(path("/stick/upgrade.bin"), image);
    SoftwareUpgrader upgrader;
    bool forced = false;
    long version = 0;
    EXPECT_FALSE(upgrader.searchForSoftwareUpgrade(directory.c_str(), 297, kName, forced, version));
    // An image one byte larger than the unused slot does not fit.
    EXPECT_TRUE(SoftwareUpgrader::verifyImageFitsInUnusedSlot(ZAZ_IMAGE_SLOT_SIZE));
    EXPECT_FALSE(SoftwareUpgrader::verifyImageFitsInUnusedSlot(ZAZ_IMAGE_SLOT_SIZE + 1ull));
}

// 300,000 bytes go in three blocks, and the new image reaches the kernel partition.
TEST_F(UsbUpgrade, ImageIsWrittenInBlocksAndActivated) {
    ASSERT_TRUE(plat_add_flash_image(1, "kernel", 0x80000));
    ASSERT_TRUE(plat_add_flash_image(3, "oadflag", 0x20000));
    Bytes image = makeImage(300000, kName, 298);
    putImage("upgrade.bin", image, "maker");
    std::string directory = plug();
    SoftwareUpgrader upgrader;
    bool forced = false;
    long version = 0;
    ASSERT_TRUE(upgrader.searchForSoftwareUpgrade(directory.c_str(), 297, kName, forced, version));
    unsigned percentage = 0;
    EXPECT_TRUE(upgrader.upgradeSoftware(&percentage));
    EXPECT_EQ(100u, percentage);
    EXPECT_FALSE(upgrader.imageLoaded());
    std::string flash = readFile("/dev/mtd1");
    EXPECT_EQ(std::string(image.begin(), image.end()), flash.substr(0, image.size()));
    EXPECT_EQ('\x55', readFile("/dev/mtd3")[0]);
    // Nothing loaded: nothing to upgrade.
    EXPECT_FALSE(upgrader.upgradeSoftware(&percentage));
}

// An activation that fails is no success.
TEST_F(UsbUpgrade, FailedActivationIsReported) {
    SoftwareUpgrader upgrader;
    loadImage(upgrader, 3000);
    unsigned percentage = 0;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(upgrader.upgradeSoftware(&percentage));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(100u, percentage);
    EXPECT_FALSE(upgrader.imageLoaded());
}

// The percentages of the blocks; a cancel from another thread after the first block stops the
// upgrade before the second and frees the image.
struct Progress {
    SoftwareUpgrader* upgrader;
    std::vector<unsigned> percentages;
    bool cancel;
    static void observe(void* context, unsigned percentage) {
        Progress* progress = static_cast<Progress*>(context);
        progress->percentages.push_back(percentage);
        if (progress->cancel) {
            std::thread canceller([progress] { progress->upgrader->cancelUpgradeSoftwareOperation(); });
            canceller.join();
        }
    }
};

TEST_F(UsbUpgrade, CancelBetweenBlocksFreesTheImage) {
    SoftwareUpgrader upgrader;
    loadImage(upgrader, 300000);
    Progress progress{&upgrader, {}, true};
    upgrader.setProgressObserver(&Progress::observe, &progress);
    unsigned percentage = 0;
    EXPECT_FALSE(upgrader.upgradeSoftware(&percentage));
    EXPECT_EQ(std::vector<unsigned>{43}, progress.percentages);
    EXPECT_FALSE(upgrader.imageLoaded());
    EXPECT_EQ(131072u, updatetest::readBytes(path("/root/oad/tmp.bin")).size());
}

// Without a cancel the three blocks report 43, 87 and 100 percent.
TEST_F(UsbUpgrade, BlocksReportTheirPercentages) {
    SoftwareUpgrader upgrader;
    loadImage(upgrader, 300000);
    Progress progress{&upgrader, {}, false};
    upgrader.setProgressObserver(&Progress::observe, &progress);
    unsigned percentage = 0;
    testing::internal::CaptureStdout();
    upgrader.upgradeSoftware(&percentage);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<unsigned>{43, 87, 100}), progress.percentages);
}

}  // namespace usbupgradetest
