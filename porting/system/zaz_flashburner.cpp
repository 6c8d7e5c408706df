#include "porting/system/zaz_flashburner.h"

#include "porting/system/zaz_cfe_env.h"
#include "porting/system/zaz_diagnostic.h"
#include "porting/system/zaz_fs_backup.h"
#include "porting/system/zaz_system_command.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltCrc.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <algorithm>
#include <array>
#include <dirent.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#define FLASHBURNER_ERROR(...)                                                          \
    do {                                                                                \
        ZIDAD_DebugPrintf("ZAZ_FLASHBURNER ERR :  %04d: %s() ", __LINE__, __func__);    \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                                 \
    } while (0)
#define FLASHBURNER_INFO(...)                                                           \
    do {                                                                                \
        ZIDAD_DebugPrintf("ZAZ_FLASHBURNER INFO:  %04d: %s() ", __LINE__, __func__);    \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                                 \
    } while (0)

namespace {

const char kTemporaryImage[] = "/root/oad/tmp.bin";
const char kTemporaryFolder[] = "/root/oad";
const unsigned char kOadFlag = 0x55;

// The moduli of the image verification keys, filled as the keys are read (guarded by g_keyLock).
// A body handed out stays where it is; reading the key again only rewrites its bytes.
std::mutex g_keyLock;
std::array<std::array<uint8_t, ZAZ_VERIFICATION_KEY_SIZE>, 256> g_keyBodies{};

// One key file of the key folder: "key<number>_authority<authority>.pem".
struct KeyFileName {
    int number = 0;
    uint32_t authority = 0;
};

bool parseKeyFileName(const char* name, KeyFileName& out) {
    int number = 0;
    unsigned long authority = 0;
    int consumed = 0;
    if (sscanf(name, "key%d_authority%lu.pem%n", &number, &authority, &consumed) != 2) return false;
    if (name[consumed] != '\0' || number < 1 || number > 255 || authority > 0xFFFFFFFFul) return false;
    out.number = number;
    out.authority = static_cast<uint32_t>(authority);
    return true;
}

// The key files of the folder, in no particular order.
std::vector<std::pair<KeyFileName, std::string>> listKeyFiles() {
    std::vector<std::pair<KeyFileName, std::string>> files;
    std::string folder = quoltRootPath(ZAZ_VERIFICATION_KEY_FOLDER);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return files;
    while (struct dirent* entry = readdir(dir)) {
        KeyFileName key;
        if (parseKeyFileName(entry->d_name, key)) files.emplace_back(key, folder + "/" + entry->d_name);
    }
    closedir(dir);
    return files;
}

// Reads an RSA-2048 public key with exponent 65537 from a PEM file into its 256-byte big-endian
// modulus. False for any other key.
bool readKeyModulus(const std::string& path, uint8_t* modulus) {
    FILE* file = fopen(path.c_str(), "re");
    if (file == nullptr) return false;
    EVP_PKEY* key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
    fclose(file);
    if (key == nullptr) return false;
    bool ok = false;
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    if (EVP_PKEY_base_id(key) == EVP_PKEY_RSA && EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) == 1 &&
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) == 1 && BN_num_bytes(n) == ZAZ_VERIFICATION_KEY_SIZE &&
        BN_is_word(e, 65537)) {
        ok = BN_bn2binpad(n, modulus, ZAZ_VERIFICATION_KEY_SIZE) == ZAZ_VERIFICATION_KEY_SIZE;
    }
    BN_free(n);
    BN_free(e);
    EVP_PKEY_free(key);
    return ok;
}

// The download control file name, built on first use.
std::mutex g_dcfLock;  // guards g_dcfName
std::string g_dcfName;

uint32_t readLittle32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A profile text cut to at most 15 characters.
std::string shortProfileText(bool (*accessor)(char*)) {
    char text[64] = {};
    accessor(text);
    text[15] = '\0';
    return text;
}

std::string mtdDevice(int number) { return quoltRootPath(("/dev/mtd" + std::to_string(number)).c_str()); }

std::string commandText(const char* const argv[]) {
    std::string text;
    for (int i = 0; argv[i] != nullptr; ++i) {
        if (i > 0) text += ' ';
        text += argv[i];
    }
    return text;
}

bool eraseFlash(int partition, const char* label) {
    std::string device = mtdDevice(partition);
    const char* argv[] = {zaz_tool("/bin/flash_erase"), device.c_str(), "0", "0", nullptr};
    if (label != nullptr) ZIDAD_DebugPrintf("syscmd %s : %s\n", label, commandText(argv).c_str());
    return zaz_run_tool(argv) == 0;
}

// Opens, seeks and writes the temporary image file: 1, or 0 with the messages.
int zazWriteToTmpFile(const uint8_t* data, uint32_t length, uint32_t offset) {
    std::string path = quoltRootPath(kTemporaryImage);
    zaz_system_command_mkdir_parents(quoltRootPath(kTemporaryFolder).c_str(), 0755);
    int fd = offset == 0 ? open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                         : open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        FLASHBURNER_ERROR("Could not open the file!");
        return 0;
    }
    ssize_t written = 0;
    if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset)) {
        written = length > 0 ? write(fd, data, length) : 0;
    }
    close(fd);
    if (written != static_cast<ssize_t>(length)) {
        FLASHBURNER_ERROR("Should write %d bytes, written only %d!\n", static_cast<int>(length),
                          static_cast<int>(written < 0 ? 0 : written));
        return 0;
    }
    return 1;
}

}  // namespace

int ZAZ_SoftwareVersion(void) { return ZAZ_SOFTWARE_VERSION; }

int ZAZ_SoftwareMinorVersion(void) { return ZAZ_SOFTWARE_MINOR_VERSION; }

int ZAZ_SoftwareVersionPostfix(char* text) {
    if (text != nullptr) strcpy(text, " ");
    return 1;
}

uint32_t ZAZ_SoftwareUpdateGetOUI(void) {
    char text[64] = {};
    Profile_GetOui(text);
    return static_cast<uint32_t>(strtoul(text, nullptr, 16));
}

int strncmpi(const char* pattern, const char* text, int n) {
    if (n <= 0) return 1;
    if (pattern == nullptr || text == nullptr) return 0;
    for (int i = 0; i < n; ++i) {
        char wanted = pattern[i];
        char given = text[i];
        if (wanted == '*' && given != '\0') continue;
        if (tolower(static_cast<unsigned char>(wanted)) != tolower(static_cast<unsigned char>(given))) return 0;
        if (wanted == '\0') return 1;
    }
    return 1;
}

int ZAZ_SoftwareUpdateIsDescriptionApplicable(int mode, const ZAZ_SoftwareUpdateDescriptor* descriptor,
                                              int checkModel) {
    if (descriptor == nullptr || descriptor->oui != ZAZ_SoftwareUpdateGetOUI()) return 0;
    int model = Profile_GetModelId();
    switch (mode) {
    case 0:
        return 1;
    case 1:
        return descriptor->modelId == 0 || descriptor->modelId == model ? 1 : 0;
    case 2: {
        if (checkModel && descriptor->modelId != model) return 0;
        bool versionOk = descriptor->newVersion == 0 || descriptor->newVersion > ZAZ_SOFTWARE_VERSION;
        bool applies = true;
        if (descriptor->customerNameCount > 0) {
            char customer[256] = {};
            Profile_GetCustomerName(customer);
            bool named = false;
            for (unsigned i = 0; descriptor->customerNames != nullptr && i < descriptor->customerNameCount; ++i) {
                const char* entry = descriptor->customerNames[i];
                // The announced name must begin the receiver's name; an empty one names nobody.
                if (entry != nullptr && entry[0] != '\0' && strncmp(customer, entry, strlen(entry)) == 0) {
                    named = true;
                    break;
                }
            }
            applies = versionOk && named;
        }
        if (descriptor->lowerVersionBound != 0 && descriptor->lowerVersionBound >= ZAZ_SOFTWARE_VERSION) applies = false;
        if (descriptor->upperVersionBound != 0 && descriptor->upperVersionBound < ZAZ_SOFTWARE_VERSION + 1) {
            applies = false;
        }
        if (descriptor->macPatternCount > 0) {
            const char* mac = ZAZ_DiagnosticGetMacAddress();
            bool matched = false;
            for (unsigned i = 0; mac != nullptr && descriptor->macPatterns != nullptr &&
                                 i < descriptor->macPatternCount;
                 ++i) {
                if (strncmpi(descriptor->macPatterns[i], mac, 18) == 1) {
                    matched = true;
                    break;
                }
            }
            applies = applies && matched;
        }
        return applies ? 1 : 0;
    }
    default:
        return 0;
    }
}

const char* ZAZ_ZephrinGetDCFName(void) {
    std::lock_guard<std::mutex> hold(g_dcfLock);
    if (g_dcfName.empty()) {
        g_dcfName = "/" + shortProfileText(Profile_GetOui) + "/" + shortProfileText(Profile_GetDcfName);
        if (g_dcfName.size() > 31) g_dcfName.resize(31);
    }
    return g_dcfName.c_str();
}

int ZAZ_ZephrinWriteBytesToFlash(const uint8_t* data, uint32_t length, uint32_t offset, int flag) {
    return ZAZ_WriteSoftwareToFlash(data, length, offset, flag);
}

int ZAZ_ZephrinReadBytesFromFlash(uint8_t* data, uint32_t length, uint32_t offset) {
    if (data == nullptr && length > 0) return 0;
    int fd = open(quoltRootPath(kTemporaryImage).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    uint32_t done = 0;
    while (done < length) {
        ssize_t got = pread(fd, data + done, length - done, static_cast<off_t>(offset) + done);
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
    }
    close(fd);
    return done == length ? 1 : 0;
}

int ZAZ_ZephrinActivateNewCode(void) { return ZAZ_ActivateNewSoftware(); }

int ZAZ_ZephrinGetKey(int number, ZAZ_ZephrinKey* key) {
    if (number < 1 || number > 255 || key == nullptr) return 0;
    for (const auto& file : listKeyFiles()) {
        if (file.first.number != number) continue;
        uint8_t modulus[ZAZ_VERIFICATION_KEY_SIZE];
        if (!readKeyModulus(file.second, modulus)) {
            FLASHBURNER_ERROR("Key file %s is not an RSA-2048 public key\n", file.second.c_str());
            return 0;
        }
        std::lock_guard<std::mutex> hold(g_keyLock);
        auto& body = g_keyBodies[static_cast<size_t>(number)];
        memcpy(body.data(), modulus, sizeof modulus);
        key->reserved = file.first.authority;
        key->present = 1;
        key->length = ZAZ_VERIFICATION_KEY_SIZE;
        key->data = body.data();
        return 1;
    }
    return 0;
}

int ZAZ_ZephrinReleaseKey(void) { return 0; }

int ZAZ_ZephrinInvalidateKeys(void) { return 1; }

int ZAZ_ZephrinGetExpectedNumberOfSignatures(void) {
    std::vector<uint32_t> authorities;
    for (const auto& file : listKeyFiles()) {
        if (std::find(authorities.begin(), authorities.end(), file.first.authority) == authorities.end()) {
            authorities.push_back(file.first.authority);
        }
    }
    return authorities.empty() ? 1 : static_cast<int>(authorities.size());
}

int ZAZ_GetHeaderSize(void) { return ZAZ_IMAGE_HEADER_SIZE; }

void ZAZ_GetSoftwareDcfAndVersion(const uint8_t* header, char* name, uint32_t* version) {
    if (header == nullptr) return;
    if (name != nullptr) {
        strncpy(name, reinterpret_cast<const char*>(header + ZAZ_IMAGE_HEADER_DCF_NAME), ZAZ_IMAGE_DCF_NAME_SIZE);
        name[ZAZ_IMAGE_DCF_NAME_SIZE] = '\0';
    }
    if (version != nullptr) *version = readLittle32(header + ZAZ_IMAGE_HEADER_VERSION);
}

uint32_t ZAZ_GetUnusedSlot(uint32_t* address, uint32_t* size) {
    if (address != nullptr) *address = ZAZ_IMAGE_SLOT_ADDRESS;
    if (size != nullptr) *size = ZAZ_IMAGE_SLOT_SIZE;
    return ZAZ_IMAGE_SLOT_SIZE;
}

uint32_t ZAZ_CalculateCRC32(const uint8_t* data, uint32_t length) {
    if (data == nullptr || length == 0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(Quolt_CalculateCrcValue(0xFFFFFFFFu, data, length));
}

int ZAZ_MakeCRC(const uint8_t* image, uint32_t bufferLength) {
    if (image == nullptr || bufferLength < ZAZ_IMAGE_HEADER_SIZE) return 0;
    uint32_t headerCrc = readLittle32(image + ZAZ_IMAGE_HEADER_CRC);
    uint32_t imageLength = readLittle32(image + ZAZ_IMAGE_HEADER_LENGTH);
    FLASHBURNER_INFO(">>>> Header CRC = %x\n", headerCrc);
    // The header's length is the sender's word: the image must lie within the buffer it came in.
    if (imageLength < ZAZ_IMAGE_HEADER_SIZE || imageLength > bufferLength ||
        imageLength - ZAZ_IMAGE_HEADER_SIZE >= ZAZ_IMAGE_SLOT_SIZE) {
        FLASHBURNER_INFO(">>>>CRC check FAILS!!!");
        return 0;
    }
    uint32_t calculated = ZAZ_CalculateCRC32(image + ZAZ_IMAGE_HEADER_SIZE, imageLength - ZAZ_IMAGE_HEADER_SIZE);
    FLASHBURNER_INFO(">>>> Calculated crc32 = %x\n", calculated);
    if (calculated != headerCrc) {
        FLASHBURNER_INFO(">>>>CRC check FAILS!!!");
        return 0;
    }
    FLASHBURNER_INFO(">>>>CRC is OK!!!");
    return 1;
}

int ZAZ_WriteSoftwareToFlash(const uint8_t* data, uint32_t length, uint32_t offset, int flag) {
    if (flag == 0 || (data == nullptr && length > 0)) return 0;
    if (zazWriteToTmpFile(data, length, offset) == 0) {
        FLASHBURNER_ERROR("Problem with writing temp file!");
        return 0;
    }
    return 1;
}

int ZAZ_DeactivateCurrentSoftware(void) { return 0; }

int ZAZ_ActivateNewSoftware(void) {
    if (!eraseFlash(ZAZ_IMAGE_FLASH_PARTITION, "erase")) {
        FLASHBURNER_ERROR("Problem erasing flash!");
        return 0;
    }
    std::string device = mtdDevice(ZAZ_IMAGE_FLASH_PARTITION);
    std::string image = quoltRootPath(kTemporaryImage);
    const char* argv[] = {zaz_tool("/bin/nandwrite"), "-pmq", device.c_str(), image.c_str(), nullptr};
    ZIDAD_DebugPrintf("syscmd write : %s\n", commandText(argv).c_str());
    if (zaz_run_tool(argv) != 0) {
        FLASHBURNER_ERROR("Problem writing image to the flash!");
        return 0;
    }
    if (unlink(image.c_str()) != 0) {
        FLASHBURNER_ERROR("Problem with deleting temp file, but continuing operation.");
    }
    if (ZAZ_SetOADFlag() == 0) {
        FLASHBURNER_ERROR("Problem writing OAD flag.");
        return 0;
    }
    ZAZ_RemoveProfileFolderFromMntPoint();
    return 1;
}

int ZAZ_SetOADFlag(void) {
    int partition = get_mtd_device_no("oadflag");
    ZIDAD_DebugPrintf("mtd device is %d\n", partition);
    if (partition < 0) {
        FLASHBURNER_ERROR("Problem getting oadflag partition number!");
        return 0;
    }
    if (!eraseFlash(partition, nullptr)) {
        FLASHBURNER_ERROR("Problem erasing flash!");
        return 0;
    }
    int fd = open(mtdDevice(partition).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    ssize_t written = write(fd, &kOadFlag, 1);
    close(fd);
    return written == 1 ? 1 : 0;
}

void zaz_flashburner_reset(void) {
    std::lock_guard<std::mutex> hold(g_dcfLock);
    g_dcfName.clear();
}
