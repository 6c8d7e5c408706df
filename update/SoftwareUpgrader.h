// SoftwareUpgrader: upgrades the receiver's software from an image file on removable storage.
// The search checks a candidate ("force_upgrade.bin", taken whatever its version, else
// "upgrade.bin", taken only when newer) and loads the whole image; the upgrade writes it to the
// new image in blocks of 128 KiB and activates it. A cancel from another thread stops the upgrade
// at the next block. Trace module "slx/softwareupgrader".
//
// An image is taken only with a signature beside it: "<image>.sig" holds an RSASSA-PKCS1-v1_5
// SHA-256 signature of the whole image file by one of the update keys (as openssl dgst -sha256
// -sign writes it).
#ifndef UPDATE_SOFTWAREUPGRADER_H
#define UPDATE_SOFTWAREUPGRADER_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class SoftwareUpgrader {
public:
    enum : uint32_t { BLOCK_SIZE = 131072 };
    enum { MAX_SIGNATURE = 1024 };

    SoftwareUpgrader();
    ~SoftwareUpgrader();
    SoftwareUpgrader(const SoftwareUpgrader&) = delete;
    SoftwareUpgrader& operator=(const SoftwareUpgrader&) = delete;

    bool initialise() { return true; }

    // True when a usable file was found in the directory (a file specification) and its image
    // is loaded; forced tells whether it was taken as a forced upgrade, version is its version.
    bool searchForSoftwareUpgrade(const char* directory, long currentVersion, const char* dcfName, bool& forced,
                                  long& version);
    // Writes and activates the loaded image, reporting its percentage; true when both succeeded.
    bool upgradeSoftware(unsigned int* percentage);
    void cancelUpgradeSoftwareOperation();
    // Called with the percentage after each block is written, outside the lock (the upgrade
    // dialog's progress; null for none).
    using ProgressObserver = void (*)(void* context, unsigned percentage);
    void setProgressObserver(ProgressObserver observer, void* context);
    void stopUpgradeSoftwareOperation();
    // Marks the upgrade running when an image is loaded; true then.
    bool validateUpgrade();

    bool verifyAndLoadSoftwareUpgradeFile(const std::string& path, const char* dcfName, long currentVersion,
                                          bool forcedFile, bool& forced, long& version);
    static bool verifySoftwareName(const char* a, const char* b);
    static bool verifySoftwareVersionIsNewer(long current, long candidate) { return current < candidate; }
    static bool verifyImageFitsInUnusedSlot(uint64_t size);
    void searchCAVendorSpecificImageUpdate(const char*) {}
    bool imageLoaded() const;

private:
    void freeSoftwareImageLocked();
    // True when the signature file beside path signs the loaded image with an update key.
    bool verifyImageSignatureLocked(const std::string& path) const;

    mutable std::mutex m_lock;  // guards m_image, m_size, m_running
    std::unique_ptr<unsigned char[]> m_image;
    uint32_t m_size;
    bool m_running;
    ProgressObserver m_observer = nullptr;  // set before an upgrade runs
    void* m_observerContext = nullptr;
};

#endif
