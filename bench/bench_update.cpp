// Software update checks: signature checks per second through our layer beside OpenSSL's
// EVP_DigestVerify on the same key, signature and text, and SHA-256 of a 30 MB image through our
// layer beside OpenSSL's EVP_Digest on the same bytes. The key is made by openssl genpkey in a
// root folder of the benchmark's own.
// The upgrade from a USB stick: a signed 30 MB image found, loaded and checked (CRC, signature)
// from a stick that quolt-usb plugs in, then written to the new image in blocks and activated
// into the flash stand-in, beside cp of the same file from the stick in the same run.
#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_flashburner.h"
#include "porting/system/zaz_removable.h"
#include "tests/support/BuildPaths.h"
#include "update/OadSignature.h"
#include "update/SeaInterface.h"
#include "update/Sha256.h"
#include "update/SoftwareUpgrader.h"
#include "utilities/QuoltCrc.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 30,000,000 bytes in decimal megabytes. The image has to fit the 32 MiB (33,554,432 byte)
// "kernel" flash image added below, and its length has to fit the 32-bit header field.
const size_t kImageSize = 30u * 1000u * 1000u;

// A file that can't be opened yields an empty string rather than an error; SignedText relies on
// this to detect a missing signature.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A root folder with one update key, a signed text and its signature.
struct SignedText {
    std::string root;
    std::string text;
    std::string signature;
    std::string publicKeyPath;
    bool ready = false;

    SignedText() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char folder[] = "/tmp/quolt-bench-update-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        // Set as soon as the folder exists, so the destructor removes it even if a later step
        // fails.
        root = folder;
        setenv("QUOLT_ROOT", root.c_str(), 1);
        std::string keys = root + ZAZ_VERIFICATION_KEY_FOLDER;
        publicKeyPath = keys + "/key1_authority1.pem";
        text = "Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\nLoad=/images/image.bin\r\nAddress=0\r\nEnd\r\n";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before openssl signs it below.
        std::ofstream(root + "/text.txt", std::ios::binary) << text;
        // The && chain stops at the first failing tool and passes its status on. The private key
        // stays in the root because UsbStick signs the upgrade image with it later.
        std::string command = "mkdir -p '" + keys + "' && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" +
                              root + "/private.key' 2>/dev/null && openssl pkey -in '" + root + "/private.key' -pubout -out '" +
                              publicKeyPath + "' && openssl dgst -sha256 -sign '" + root + "/private.key' -out '" + root +
                              "/text.sig' '" + root + "/text.txt'";
        if (std::system(command.c_str()) != 0) return;
        signature = readAll(root + "/text.sig");
        ready = !signature.empty();
    }
    ~SignedText() {
        // The root is empty when mkdtemp failed, and then there is nothing to delete. Otherwise
        // this also removes the stick's files and the cp copy, which live under the same root.
        if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
    }
};

SignedText& signedText() {
    static SignedText s;
    return s;
}

// Built on the first call and shared by reference afterwards. Callers fetch it before their timed
// loop, so generating the bytes is not measured.
const std::vector<unsigned char>& image() {
    static std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(kImageSize);
        // The fixed start value gives the same bytes in every run, which keeps timings comparable.
        uint32_t x = 0x51554F4Cu;
        for (auto& b : d) {
            x = x * 1664525u + 1013904223u;
            // Takes the top byte because the low bits of such a generator repeat quickly: with an
            // odd multiplier and an odd increment the lowest bit simply alternates.
            b = static_cast<unsigned char>(x >> 24);
        }
        return d;
    }();
    return data;
}

void BM_SignatureCheckThroughOurLayer(benchmark::State& state) {
    // Must come before the key is requested: the first call sets QUOLT_ROOT and writes the key
    // file.
    SignedText& s = signedText();
    auto key = SeaInterface::key(1);
    if (!s.ready || key.isNull()) {
        state.SkipWithError("no key");
        return;
    }
    const unsigned char* text = reinterpret_cast<const unsigned char*>(s.text.data());
    const unsigned char* signature = reinterpret_cast<const unsigned char*>(s.signature.data());
    for (auto _ : state) {
        int good = SeaInterface::checkSignature(key->body(), key->length(), signature, s.signature.size(), text, s.text.size());
        if (good != 1) state.SkipWithError("signature refused");
        benchmark::DoNotOptimize(good);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SignatureCheckOpensslEvp(benchmark::State& state) {
    SignedText& s = signedText();
    // A failed setup, an unopenable file and an unreadable key all end as a null key, so the
    // single check below covers the three cases.
    FILE* file = s.ready ? fopen(s.publicKeyPath.c_str(), "r") : nullptr;
    EVP_PKEY* key = file != nullptr ? PEM_read_PUBKEY(file, nullptr, nullptr, nullptr) : nullptr;
    if (file != nullptr) fclose(file);
    if (key == nullptr) {
        state.SkipWithError("no key");
        return;
    }
    const unsigned char* text = reinterpret_cast<const unsigned char*>(s.text.data());
    const unsigned char* signature = reinterpret_cast<const unsigned char*>(s.signature.data());
    for (auto _ : state) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // Compared with 1 because OpenSSL can also return negative values for errors, which would
        // count as true in a plain test.
        int good = EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                   EVP_DigestVerify(context, signature, s.signature.size(), text, s.text.size()) == 1;
        EVP_MD_CTX_free(context);
        if (good != 1) state.SkipWithError("signature refused");
        benchmark::DoNotOptimize(good);
    }
    // The contexts freed in the loop don't release this reference to the key, so it is dropped
    // here, after the last use.
    EVP_PKEY_free(key);
    state.SetItemsProcessed(state.iterations());
}

void BM_Sha256ThroughOurLayer(benchmark::State& state) {
    const auto& data = image();
    unsigned char digest[32];
    for (auto _ : state) {
        Sha256Context context;
        sha256_begin(context);
        // In the chunks the flash image source reads.
        for (size_t at = 0; at < data.size(); at += 1024) {
            // 30,000,000 is not a multiple of 1024: after 29,296 full chunks the last call gets
            // the remaining 896 bytes.
            sha256_hash(data.data() + at, std::min<size_t>(1024, data.size() - at), context);
        }
        sha256_end(digest, context);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageSize));
}

void BM_Sha256OpensslEvp(benchmark::State& state) {
    const auto& data = image();
    unsigned char digest[32];
    unsigned int length = 0;
    for (auto _ : state) {
        // Hashes the whole buffer in one call, so the comparison with our layer includes the cost
        // of its chunked calls.
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageSize));
}

// An array rather than a pointer, so that sizeof counts the characters: 21 plus the terminating
// zero.
const char kDcfName[] = "/0009E5/quolt_box.dcf";

// Writes the lowest byte first whatever the host's byte order: 298 (0x12A) becomes 2A 01 00 00.
// The caller must make sure that four bytes exist from at.
void putLittle32(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// A USB stick with a signed "upgrade.bin" of 30 MB (version 298 of this receiver's software),
// plugged in, and the flash partitions the upgrade writes; made once, in the signed text's root.
class UsbStick {
public:
    // Any failed step returns with m_directory still empty, which is what ready() tests. The order
    // matters: the header is completed before signing, and the stick is plugged in before
    // detection starts.
    UsbStick() {
        SignedText& s = signedText();
        if (!s.ready) return;
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", (std::string(quoltBuildPath("QUOLT_STANDIN_TOOLS")) + ":" + path).c_str(), 1);
        mkdir((s.root + "/mnt").c_str(), 0755);
        mkdir((s.root + "/proc").c_str(), 0755);
        m_stick = s.root + "/stick";
        mkdir(m_stick.c_str(), 0755);
        std::vector<unsigned char> file = image();
        // Clears the header so that fields not filled in below are zero, including the bytes after
        // the name, which is copied without its terminator.
        std::memset(file.data(), 0, ZAZ_IMAGE_HEADER_SIZE);
        std::memcpy(&file[ZAZ_IMAGE_HEADER_DCF_NAME], kDcfName, sizeof kDcfName - 1);
        putLittle32(file, ZAZ_IMAGE_HEADER_LENGTH, static_cast<uint32_t>(file.size()));
        putLittle32(file, ZAZ_IMAGE_HEADER_VERSION, 298);
        // The CRC covers the bytes after the header, so storing it in the header doesn't change
        // the value it describes.
        putLittle32(file, ZAZ_IMAGE_HEADER_CRC,
                    static_cast<uint32_t>(Quolt_CalculateCrcValueWithTables(0xFFFFFFFF, file.data() + ZAZ_IMAGE_HEADER_SIZE,
                                                                            static_cast<unsigned>(file.size() - ZAZ_IMAGE_HEADER_SIZE))));
        std::ofstream(m_stick + "/upgrade.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // The signature covers the complete file, header included, so any later change to
        // upgrade.bin would make it invalid.
        std::string sign = "openssl dgst -sha256 -sign '" + s.root + "/private.key' -out '" + m_stick + "/upgrade.bin.sig' '" +
                           m_stick + "/upgrade.bin' && quolt-usb plug sdb '" + m_stick + "'";
        if (std::system(sign.c_str()) != 0) return;
        if (!plat_add_flash_image(1, "kernel", 32ul * 1024ul * 1024ul) || !plat_add_flash_image(3, "oadflag", 0x20000)) return;
        zaz_drives_skip_waits(true);
        zaz_removable_set_delays(0, 2, 2, 0);
        zaz_fs_set_initialised(true);
        if (!ZAZ_RemovableDeviceInit(this, &UsbStick::detected)) return;
        std::unique_lock<std::mutex> hold(m_lock);
        // The predicate handles a drive reported before the wait begins as well as spurious
        // wake-ups. After 60 seconds without a drive the stick stays not ready.
        m_changed.wait_for(hold, std::chrono::seconds(60), [this] { return m_drive >= 0; });
        // Drive 0, for example, gives "0,a:/".
        if (m_drive >= 0) m_directory = std::to_string(m_drive) + ",a:/";
    }
    bool ready() const { return !m_directory.empty(); }
    const std::string& directory() const { return m_directory; }
    const std::string& stick() const { return m_stick; }
    const std::string& root() const { return signedText().root; }

private:
    // A static function, with the object passed through the context pointer given at registration.
    // It takes the lock because the constructor may be waiting on m_drive at the same time.
    static void detected(void* context, ZAZ_RemovableDeviceStatus status, const char*, ZAZ_RemovableDeviceType, uint8_t drive, fs_type_t) {
        UsbStick* self = static_cast<UsbStick*>(context);
        std::lock_guard<std::mutex> hold(self->m_lock);
        // Keeps the first connected drive; later reports leave it unchanged.
        if (status == ZAZ_REMOVABLE_CONNECTED && self->m_drive < 0) self->m_drive = drive;
        self->m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_drive = -1;  // guarded by m_lock
    std::string m_stick;
    std::string m_directory;
};

// The constructor of UsbStick calls signedText() first, so that object is finished earlier and
// destroyed later, and the root folder outlives the stick.
UsbStick& usbStick() {
    static UsbStick stick;
    return stick;
}

void BM_UsbLoadAndWriteThroughOurLayer(benchmark::State& state) {
    UsbStick& stick = usbStick();
    if (!stick.ready()) {
        state.SkipWithError("no stick");
        return;
    }
    for (auto _ : state) {
        // A new upgrader for each iteration, so no state held in the object carries over from the
        // previous pass.
        SoftwareUpgrader upgrader;
        bool forced = false;
        long version = 0;
        unsigned percentage = 0;
        // The image carries version 298, one above the 297 passed here. The upgrade runs on the
        // same object, and only if the search succeeded.
        if (!upgrader.searchForSoftwareUpgrade(stick.directory().c_str(), 297, kDcfName, forced, version) ||
            !upgrader.upgradeSoftware(&percentage)) {
            state.SkipWithError("upgrade failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageSize));
}

void BM_UsbCopyWithCp(benchmark::State& state) {
    UsbStick& stick = usbStick();
    if (!stick.ready()) {
        state.SkipWithError("no stick");
        return;
    }
    // Each pass overwrites the same target file. The measured time also includes starting the
    // shell and cp.
    std::string copy = "cp '" + stick.stick() + "/upgrade.bin' '" + stick.root() + "/copied.bin'";
    for (auto _ : state) {
        if (std::system(copy.c_str()) != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageSize));
}

BENCHMARK(BM_SignatureCheckThroughOurLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignatureCheckOpensslEvp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sha256ThroughOurLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha256OpensslEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsbLoadAndWriteThroughOurLayer)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is needed because cp works in a child process, whose CPU time would not be counted for
// the benchmark's own thread.
BENCHMARK(BM_UsbCopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
