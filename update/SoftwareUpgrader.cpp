/*
 * Loads a candidate image into memory, checks it there and writes the same bytes to flash in
 * blocks. A search must have succeeded before upgradeSoftware can do anything. Cheap checks on the
 * file's header come first; the whole file is read only for a candidate that passes them, and its
 * CRC and signature are then checked on the loaded copy. The lock is released between blocks,
 * which is what lets a cancel from another thread get in.
 */
#include "update/SoftwareUpgrader.h"

#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_flashburner.h"
#include "update/SeaInterface.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

namespace {

QuoltTracer s_tracer("slx/softwareupgrader", false);

const char kForcedFile[] = "force_upgrade.bin";
const char kNormalFile[] = "upgrade.bin";

// Reads exactly size bytes from the open file; a result of 0 or 3 (end of file) with the full
// count is success.
bool readWhole(ZAZ_FsHandle file, unsigned char* buffer, uint32_t size) {
    uint32_t count = 0;
    ZAZ_FsError result = ZAZ_FsRead(file, buffer, size, &count);
    return (result == ZAZ_FS_OK || result == ZAZ_FS_END_OF_FILE) && count == size;
}

// The signature file beside an image, read whole (at most SoftwareUpgrader::MAX_SIGNATURE bytes).
bool readSignature(const std::string& path, std::string& signature) {
    ZAZ_FsStatBuffer info{};
    // The size limits bound the allocation below. An empty file is refused, so that &signature[0]
    // addresses a real byte, and a non-zero high half is refused, since its low half alone could
    // look small enough.
    if (ZAZ_FsStatFile(path.c_str(), &info) != ZAZ_FS_OK || info.sizeHigh != 0 || info.sizeLow == 0 ||
        info.sizeLow > SoftwareUpgrader::MAX_SIGNATURE) {
        return false;
    }
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(path.c_str(), 0, &file) != ZAZ_FS_OK) return false;
    signature.resize(info.sizeLow);
    bool ok = readWhole(file, reinterpret_cast<unsigned char*>(&signature[0]), info.sizeLow);
    ZAZ_FsCloseFile(file);
    return ok;
}

}  // namespace

SoftwareUpgrader::SoftwareUpgrader() : m_size(0), m_running(false) {}

SoftwareUpgrader::~SoftwareUpgrader() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = false;
    freeSoftwareImageLocked();
}

// The caller holds m_lock. Image and size are cleared together, because imageLoaded judges by the
// size alone.
void SoftwareUpgrader::freeSoftwareImageLocked() {
    m_image.reset();
    m_size = 0;
}

bool SoftwareUpgrader::imageLoaded() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_size > 0;
}

bool SoftwareUpgrader::verifySoftwareName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

bool SoftwareUpgrader::verifyImageFitsInUnusedSlot(uint64_t size) {
    // Starts at 0, so if the host reports no slot size, no image with content fits.
    uint32_t slot = 0;
    ZAZ_GetUnusedSlot(nullptr, &slot);
    // The 32-bit bound makes the later casts of the size lossless; without it a size of
    // 0x100000010 would be cut to 16.
    return size < 0x100000000ull && size <= slot;
}

bool SoftwareUpgrader::searchForSoftwareUpgrade(const char* directory, long currentVersion, const char* dcfName,
                                                bool& forced, long& version) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The image must not be replaced while it is being written. The lock is given up again
        // before the files are checked, because verifyAndLoadSoftwareUpgradeFile takes this
        // non-recursive mutex itself.
        if (m_running) return false;
    }
    if (directory == nullptr || directory[0] == '\0' || dcfName == nullptr || !ZAZ_FsIsInitialised()) return false;
    std::string folder(directory);
    if (folder.back() != '/') folder += '/';
    // The normal file is tried only when the forced one is missing or refused. forced and version
    // are written only on success.
    return verifyAndLoadSoftwareUpgradeFile(folder + kForcedFile, dcfName, currentVersion, true, forced, version) ||
           verifyAndLoadSoftwareUpgradeFile(folder + kNormalFile, dcfName, currentVersion, false, forced, version);
}

// The caller holds m_lock and has filled m_image and m_size. Any one update key that verifies the
// image is enough.
bool SoftwareUpgrader::verifyImageSignatureLocked(const std::string& path) const {
    std::string signature;
    if (!readSignature(path + ".sig", signature)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s has no signature\n", path.c_str()));
        return false;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(signature.data());
    // The counter is wider than the key number on purpose: an unsigned char would wrap from 255 to
    // 0 and the loop would never end. Number 0 is left out, as it names no key.
    for (unsigned number = 1; number <= 255; ++number) {
        auto key = SeaInterface::key(static_cast<unsigned char>(number));
        // Key numbers may have gaps, so a missing key does not end the search.
        if (key.isNull()) continue;
        if (key->valid() && SeaInterface::checkSignature(key->body(), key->length(), bytes, signature.size(), m_image.get(),
                                                         m_size) == 1) {
            return true;
        }
    }
    trace_output(&s_tracer, 2, 1, 0, trace_string("%s is not signed by an update key\n", path.c_str()));
    return false;
}

bool SoftwareUpgrader::verifyAndLoadSoftwareUpgradeFile(const std::string& path, const char* dcfName, long currentVersion,
                                                        bool forcedFile, bool& forced, long& version) {
    ZAZ_FsStatBuffer info{};
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsStatFile(path.c_str(), &info) != ZAZ_FS_OK || ZAZ_FsOpenFile(path.c_str(), 0, &file) != ZAZ_FS_OK) return false;
    uint64_t size = static_cast<uint64_t>(info.sizeHigh) << 32 | info.sizeLow;
    bool ok = false;
    // The block runs once; each break leaves through the file close and the trace below it.
    do {
        int headerSize = ZAZ_GetHeaderSize();
        if (headerSize <= 0 || size < static_cast<uint64_t>(headerSize)) break;
        // With nothrow a failed allocation gives null instead of an exception, so the file is
        // still closed.
        std::unique_ptr<unsigned char[]> header(new (std::nothrow) unsigned char[static_cast<size_t>(headerSize)]);
        if (!header || !readWhole(file, header.get(), static_cast<uint32_t>(headerSize))) break;
        // One zeroed byte more than the name size leaves room for the terminator that strcmp
        // needs.
        char name[ZAZ_IMAGE_DCF_NAME_SIZE + 1] = {};
        uint32_t imageVersion = 0;
        ZAZ_GetSoftwareDcfAndVersion(header.get(), name, &imageVersion);
        if (!verifyImageFitsInUnusedSlot(size)) break;
        bool newer = verifySoftwareVersionIsNewer(currentVersion, static_cast<long>(imageVersion));
        // An image that is not newer is acceptable only from the forced file; the name and the
        // checks after it apply to both files.
        if (!newer && !forcedFile) break;
        if (!verifySoftwareName(name, dcfName)) break;
        std::lock_guard<std::mutex> guard(m_lock);
        // The old image goes before the new one is allocated, so two never occupy memory together.
        // A candidate that fails from here on therefore also costs the image loaded earlier.
        freeSoftwareImageLocked();
        m_image.reset(new (std::nothrow) unsigned char[size > 0 ? size : 1]);
        // Reading the header moved the file position; the image is the whole file, header
        // included, so reading starts over.
        if (!m_image || ZAZ_FsSeek(file, 0, 0, ZAZ_FS_SEEK_START) != ZAZ_FS_OK ||
            !readWhole(file, m_image.get(), static_cast<uint32_t>(size))) {
            freeSoftwareImageLocked();
            break;
        }
        m_size = static_cast<uint32_t>(size);
        // Both checks run on the bytes in memory, which are those upgradeSoftware writes, so a
        // later change to the file has no effect.
        if (ZAZ_MakeCRC(m_image.get(), m_size) != 1 || !verifyImageSignatureLocked(path)) {
            freeSoftwareImageLocked();
            break;
        }
        // Reports a forced upgrade only when the version alone would not have allowed it. With
        // current version 7, a forced file of version 9 gives false and one of version 5 gives
        // true.
        forced = !newer;
        version = static_cast<long>(imageVersion);
        ok = true;
    } while (false);
    ZAZ_FsCloseFile(file);
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s %s\n", path.c_str(), ok ? "loaded" : "refused"));
    return ok;
}

bool SoftwareUpgrader::validateUpgrade() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = m_image != nullptr && m_size > 0;
    return m_running;
}

bool SoftwareUpgrader::upgradeSoftware(unsigned int* percentage) {
    if (!validateUpgrade()) return false;
    for (uint32_t offset = 0;;) {
        unsigned done = 0;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (offset >= m_size) break;
            // The last block may be shorter: 300000 bytes are written as 131072, 131072 and 37856.
            uint32_t length = m_size - offset < BLOCK_SIZE ? m_size - offset : static_cast<uint32_t>(BLOCK_SIZE);
            if (!m_running || ZAZ_WriteSoftwareToFlash(m_image.get() + offset, length, offset, 1) != 1) {
                // A cancel or a failed write ends here. The image is dropped, so another attempt
                // needs a new search.
                m_running = false;
                freeSoftwareImageLocked();
                return false;
            }
            // The product needs 64 bits, since 32 would overflow from about 43 MB. For 300000
            // bytes the blocks report 43, 87 and 100.
            done = static_cast<unsigned>((static_cast<uint64_t>(offset) + length) * 100 / m_size);
            offset += length;
        }
        // Reported with the lock released, so an observer may call cancelUpgradeSoftwareOperation
        // without a deadlock.
        if (percentage != nullptr) *percentage = done;
        if (m_observer != nullptr) m_observer(m_observerContext, done);
    }
    // The upgrade succeeded only when the new image was activated.
    bool activated = ZAZ_ActivateNewSoftware() == 1;
    ZAZ_DeactivateCurrentSoftware();
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = false;
    freeSoftwareImageLocked();
    return activated;
}

void SoftwareUpgrader::setProgressObserver(ProgressObserver observer, void* context) {
    // These two fields are not covered by m_lock, so they must not change while upgradeSoftware
    // runs.
    m_observer = observer;
    m_observerContext = context;
}

void SoftwareUpgrader::cancelUpgradeSoftwareOperation() {
    std::lock_guard<std::mutex> guard(m_lock);
    // The image is kept here; a running upgradeSoftware sees the flag before its next block and
    // frees the image itself.
    m_running = false;
}

void SoftwareUpgrader::stopUpgradeSoftwareOperation() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = false;
    freeSoftwareImageLocked();
}
