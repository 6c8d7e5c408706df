#include "update/IDCFProcessor.h"

#include "porting/system/zaz_flashburner.h"
#include "update/DCF.h"
#include "update/DCFAuthenticator.h"
#include "update/DcfEntries.h"
#include "update/DcfLineReader.h"
#include "update/DiruTulve.h"
#include "update/SeaInterface.h"
#include "update/ZephrinFlashImageSource.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

QuoltTracer s_tracer("tulve", false);

std::atomic<unsigned> g_filesLoaded{0};
std::atomic<unsigned> g_totalFiles{0};

void reportFileLoaded() {
    unsigned total = g_totalFiles.load();
    unsigned loaded = ++g_filesLoaded;
    if (total > 0) DIRU_TulveInformPercentageComplete(loaded * 100 / total);
}

}  // namespace

void IDCFProcessorSetTotalFiles(unsigned total) {
    g_totalFiles.store(total);
    g_filesLoaded.store(0);
}

bool IDCFProcessor::desist() {
    m_desisted.store(true);
    return true;
}

bool IDCFProcessor::fail(int code) {
    trace_output(&s_tracer, 2, 1, 0, trace_string("download error %d\n", code));
    m_reporter.setDownloadError(code, true);
    return false;
}

// The Target value up to its CR must be the receiver's DCF name, whole.
bool IDCFProcessor::verifyName(const DCF& dcf) {
    const unsigned char* name = dcf.name();
    if (name == nullptr) return false;
    const char* own = DIRU_ZephrinGetDCFName();
    size_t length = dcfValueLength(name, dcf.body() + dcf.textLength());
    if (own == nullptr || length != strlen(own) || memcmp(name, own, length) != 0) return fail(3);
    return true;
}

bool IDCFProcessor::authenticate(const DCF& dcf) {
    DCFAuthenticator authenticator;
    int code = authenticator.authenticate(dcf);
    return code == 0 ? true : fail(code);
}

bool IDCFProcessor::softwareWanted(const DCF& dcf) {
    DcfApplicability applicability(dcf, 0);
    if (!DIRU_SoftwareUpdateIsDescriptionApplicable(2, &applicability.description(), false, false)) return fail(7);
    return true;
}

int IDCFProcessor::attemptBurn(const BurnSpec& spec, const unsigned char* data, unsigned long length,
                               const CountedPointerOfDCFProcessorBuffer& buffer, const CountedPointerOfBurner& burner,
                               bool last) {
    return burnArea(spec, data, length, buffer, burner, last, m_textEnd);
}

int IDCFProcessor::burnArea(const BurnSpec& spec, const unsigned char* data, unsigned long length,
                            const CountedPointerOfDCFProcessorBuffer& buffer, const CountedPointerOfBurner& burner,
                            bool last, const unsigned char* textEnd) {
    if (data == nullptr || length == 0 || burner.isNull()) return 13;
    if (spec.sourceEnd() < spec.sourceStart() || spec.sourceEnd() >= length) return 3;
    const unsigned char* from = data + spec.sourceStart();
    unsigned long count = static_cast<unsigned long>(spec.sourceEnd()) - spec.sourceStart() + 1;
    const unsigned char* digest = spec.authentication();
    size_t digestRoom = digest != nullptr && textEnd != nullptr && digest < textEnd ? static_cast<size_t>(textEnd - digest) : 0;
    if (digest == nullptr || (!dcfDigestIsNone(digest, digest + digestRoom) &&
                              SeaInterface::verifyTextualDigest(from, count, digest, digestRoom) != 1)) {
        return 3;
    }
    return burner->burn(from, static_cast<unsigned>(count), spec.target(), spec.targetIsAbsolute(), digest, buffer, last)
               ? 0
               : 14;
}

CountedPointerOfBurner IDCFProcessor::process(const CountedPointerOfIFileBody& dcfFile, int serverIndex, int searchType) {
    m_desisted.store(false);
    CountedPointerOfBurner none;
    if (dcfFile.isNull() || dcfFile->body() == nullptr) {
        fail(2);
        return none;
    }
    if (dcfFile->length() > MAX_DCF_SIZE) {
        fail(2);
        return none;
    }
    DCF dcf(dcfFile->body(), static_cast<unsigned>(dcfFile->length()));
    const unsigned char* textEnd = dcf.body() + dcf.textLength();
    m_textEnd = textEnd;
    CountedPointerOfBurner burner = platformSpecificBurner(dcf.version());
    if (burner.isNull() || !verifyName(dcf) || !authenticate(dcf) || !softwareWanted(dcf)) return none;

    // First pass: the files up to "End".
    unsigned files = 0;
    int counted = DcfLineReader::countFiles(dcf, MAX_FILES, [this] { return !desisted(); }, files);
    IDCFProcessorSetTotalFiles(files);
    if (counted != 0) {
        fail(counted);
        return none;
    }
    DIRU_TulveInformPercentageComplete(0);

    // Second pass, from line 3.
    DcfLineReader specs(files, MAX_FILES, true, MAX_TEXT);
    specs.read(dcf, *burner, [this] { return !desisted(); });
    std::vector<FileSpec>& fileSpecs = specs.fileSpecs;
    std::vector<BurnSpec>& burnSpecs = specs.burnSpecs;
    const DcfUpdateTexts& updateTexts = specs.texts;
    bool permissionWanted = specs.permissionWanted;

    DIRU_SoftwareUpdateDownloadType type = permissionWanted ? DIRU_DOWNLOAD_TYPE_PERMISSION : DIRU_DOWNLOAD_TYPE_AUTOMATIC;
    if (!updateTexts.empty()) {
        m_reporter.notifySoftwareUpdateDetected(type, static_cast<unsigned>(burner->version()),
                                                static_cast<unsigned>(updateTexts.texts().size()), updateTexts.texts().data());
    }
    if (permissionWanted) {
        if (!burner->iUserPermissionRequested(DIRU_DOWNLOAD_TYPE_PERMISSION)) {
            fail(9);
            return none;
        }
    } else {
        burner->iUserPermissionRequested(DIRU_DOWNLOAD_TYPE_AUTOMATIC);
    }

    uint32_t slotSize = 0;
    ZAZ_GetUnusedSlot(nullptr, &slotSize);
    CountedPointerOfDCFProcessorBuffer noBuffer;
    for (unsigned i = 0; i < files && !desisted(); ++i) {
        FileSpec& fileSpec = fileSpecs[i];
        BurnSpec& burnSpec = burnSpecs[i];
        // A file without address or digest can never be checked.
        if (!fileSpec.complete()) {
            fail(3);
            return none;
        }
        size_t nameLength = dcfValueLength(fileSpec.name(), textEnd);
        if (nameLength == 0 || nameLength > MAX_NAME) {
            fail(3);
            return none;
        }
        std::string name(reinterpret_cast<const char*>(fileSpec.name()), nameLength);
        bool passed = false;
        for (int tries = 0; !passed;) {
            if (desisted()) break;
            CountedPointerOfIFileBody body = IFileBody::open(nullptr, name.c_str(), serverIndex, slotSize);
            if (desisted()) {
                fail(10);
                return none;
            }
            if (body.isNull()) {
                fail(3);
                return none;
            }
            const unsigned char* digest = burnSpec.authentication();
            size_t digestRoom = digest != nullptr ? static_cast<size_t>(textEnd - digest) : 0;
            bool noDigest = digest != nullptr && dcfDigestIsNone(digest, textEnd);
            if (searchType == SEARCH_VERIFY) {
                if (burnSpec.complete()) {
                    unsigned long count = static_cast<unsigned long>(burnSpec.sourceEnd()) - burnSpec.sourceStart() + 1;
                    ZephrinFlashImageSource source(CHUNK_SIZE, count, 0, false, false, &DIRU_TulveReadBytesFromRam);
                    passed = noDigest || (burnSpec.sourceEnd() >= burnSpec.sourceStart() &&
                                      SeaInterface::verifyTextualDigest(source, digest, digestRoom) == 1);
                }
            } else if (searchType == SEARCH_WRITE) {
                if (burnSpec.complete()) {
                    if (desisted()) {
                        fail(10);
                        return CountedPointerOfBurner();
                    }
                    // A range beyond the file can never be written; a digest mismatch may be a
                    // damaged transfer and is fetched again.
                    if (burnSpec.sourceEnd() < burnSpec.sourceStart() || burnSpec.sourceEnd() >= body->length()) {
                        fail(3);
                        return CountedPointerOfBurner();
                    }
                    int result = attemptBurn(burnSpec, body->body(), body->length(), noBuffer, burner, false);
                    if (result == 13 || result == 14) {
                        fail(result);
                        return CountedPointerOfBurner();
                    }
                    if (result == 0) {
                        unsigned long count = static_cast<unsigned long>(burnSpec.sourceEnd()) - burnSpec.sourceStart() + 1;
                        ZephrinFlashImageSource source(CHUNK_SIZE, count, burnSpec.target(), burnSpec.targetIsAbsolute(),
                                                       false, &DIRU_ZephrinReadBytesFromFlash);
                        passed = noDigest || SeaInterface::verifyTextualDigest(source, digest, digestRoom) == 1;
                    }
                }
            } else {
                fail(13);
                return CountedPointerOfBurner();
            }
            if (passed) break;
            if (++tries >= MAX_TRIES) {
                fail(5);
                return CountedPointerOfBurner();
            }
            trace_output(&s_tracer, 2, 1, 0, trace_string("%s failed its check, try %d\n", name.c_str(), tries));
        }
        if (!passed) break;
        fileSpec.reset();
        burnSpec.reset();
        reportFileLoaded();
    }
    if (desisted()) {
        fail(10);
        return none;
    }
    return burner;
}
