/*
 * Takes a downloaded control file, checks it, then loads the files it describes and writes them to
 * flash through a burner. process() runs the whole job: name, signatures and applicability first,
 * then two passes over the text, the user's permission, and last the loading and writing. The file
 * and burn specs point into the control file's text, bounded by m_textEnd, so that file must stay
 * in memory until process() returns. A non-null burner is the sign of success; desist() only sets
 * a flag that process() polls between steps.
 */
#include "update/DCFProcessor.h"

#include "profile/ProfileAccessors.h"
#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"
#include "update/DCF.h"
#include "update/DCFAuthenticator.h"
#include "update/DcfEntries.h"
#include "update/DcfLineReader.h"
#include "update/SeaInterface.h"
#include "update/ZephrinFlashImageSource.h"
#include "update/ZephrinModuleWriter.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

namespace {

QuoltTracer s_tracer("OAD", false);

std::atomic<unsigned> g_oadFilesLoaded{0};
std::atomic<unsigned> g_oadTotalFiles{0};

const char SSU_MODULE_NAME[] = "ssu-module";

void reportOadFileLoaded() {
    unsigned total = g_oadTotalFiles.load();
    unsigned loaded = ++g_oadFilesLoaded;
    if (total > 0) DIRU_ZephrinInformPercentageComplete(loaded * 100 / total);
}

}  // namespace

// process() calls this before its first progress report, so the percentages start again from 0 for
// each control file.
void DCFProcessorSetTotalFiles(unsigned total) {
    g_oadTotalFiles.store(total);
    g_oadFilesLoaded.store(0);
}

void DCFProcessorInformFilePartiallyLoaded(unsigned percent) {
    unsigned total = g_oadTotalFiles.load();
    if (total == 0) return;
    // The current file's share is rounded down to whole percent first: with 4 files, 1 loaded and
    // the next half way, 25 + 50 * 25 / 100 gives 37. Above 100 files the share is 0 and only
    // finished files move the figure.
    DIRU_ZephrinInformPercentageComplete(g_oadFilesLoaded.load() * 100 / total + percent * (100 / total) / 100);
}

// process() clears the flag when it starts, so a request counts only for the run in progress.
bool DCFProcessor::desist() {
    m_desisted.store(true);
    return true;
}

// The constant false lets a caller report and leave in one statement.
bool DCFProcessor::fail(int code) {
    trace_output(&s_tracer, 2, 1, 0, trace_string("download error %d\n", code));
    m_reporter.setDownloadError(code, true);
    return false;
}

// The Target value must begin with the receiver's DCF name.
bool DCFProcessor::verifyName(const DCF& dcf) {
    const unsigned char* name = dcf.name();
    if (name == nullptr) return false;
    const char* own = DIRU_ZephrinGetDCFName();
    size_t ownLength = own != nullptr ? strlen(own) : 0;
    const unsigned char* end = dcf.body() + dcf.textLength();
    // The length is tested before memcmp because the Target value has no terminator and may end
    // with the text.
    if (own == nullptr || ownLength == 0 || static_cast<size_t>(end - name) < ownLength || memcmp(name, own, ownLength) != 0) {
        return fail(3);
    }
    return true;
}

bool DCFProcessor::authenticate(const DCF& dcf) {
    DCFAuthenticator authenticator;
    int code = authenticator.authenticate(dcf);
    // The authenticator's codes 4, 5 and 6 are reported unchanged.
    return code == 0 ? true : fail(code);
}

bool DCFProcessor::softwareWanted(const DCF& dcf) {
    bool enhanced = m_reporter.isEnhancedCarousel();
    DcfApplicability applicability(dcf, enhanced ? Profile_GetModelId() : 0);
    if (!DIRU_SoftwareUpdateIsDescriptionApplicable(2, &applicability.description(), enhanced, false)) return fail(7);
    return true;
}

bool DCFProcessor::digestMatches(const unsigned char* data, unsigned long length, const unsigned char* digest) {
    // digest points into the control file's text and is read no further than m_textEnd, which
    // process() must have set.
    if (digest == nullptr || m_textEnd == nullptr || digest >= m_textEnd) return false;
    return SeaInterface::verifyTextualDigest(data, length, digest, static_cast<unsigned long>(m_textEnd - digest)) == 1;
}

bool DCFProcessor::writtenAreaMatches(const BurnSpec& spec) {
    if (!spec.complete() || spec.sourceEnd() < spec.sourceStart()) return false;
    const unsigned char* digest = spec.authentication();
    // A digest entry recognised as none counts as a match, and the flash is not read.
    if (dcfDigestIsNone(digest, m_textEnd)) return true;
    if (digest >= m_textEnd) return false;
    // Both ends belong to the area: 0 to 65535 makes 65536 bytes.
    unsigned long count = static_cast<unsigned long>(spec.sourceEnd()) - spec.sourceStart() + 1;
    ZephrinFlashImageSource source(CHUNK_SIZE, count, spec.target(), spec.targetIsAbsolute(), false,
                                   &DIRU_ZephrinReadBytesFromFlash);
    return SeaInterface::verifyTextualDigest(source, digest, static_cast<unsigned long>(m_textEnd - digest)) == 1;
}

bool DCFProcessor::copyIntoBuffer(const CountedPointerOfDCFProcessorBuffer& buffer, uint32_t address, const FileBody& file) {
    // This test also keeps the subtraction below from wrapping. Bytes beyond the buffer are left
    // out: a 200-byte file at address 900 of a 1000-byte buffer contributes 100.
    if (address >= buffer->size()) return false;
    unsigned long count = std::min(file.length(), buffer->size() - address);
    if (count > 0) memcpy(buffer->bytes() + address, file.body(), count);
    return true;
}

bool DCFProcessor::attemptLoad(const FileSpec& spec, CountedPointerOfFileBody& out, AnyOadFileSource* source,
                               bool& fromSsuCarousel, const BurnSpec* directBurn, AnyModuleBlockReceiver* writer) {
    size_t nameLength = dcfValueLength(spec.name(), m_textEnd);
    if (nameLength == 0 || nameLength > MAX_NAME || source == nullptr) return fail(11);
    // The name in the text is not terminated, so open() gets a copy that is.
    std::string name(reinterpret_cast<const char*>(spec.name()), nameLength);
    CountedPointerOfFileBody body = source->open(name.c_str(), FILE_BUDGET_SECONDS, fromSsuCarousel, writer);
    if (body.isNull()) return fail(11);
    // In direct mode the data goes to the writer during open(), so the check can only come
    // afterwards and reads the flash back. Otherwise the body in memory is checked before anything
    // is burned.
    bool passed = directBurn != nullptr ? writtenAreaMatches(*directBurn)
                                        : digestMatches(body->body(), body->length(), spec.authentication());
    if (!passed) return fail(3);
    out = body;
    return true;
}

int DCFProcessor::attemptBurn(const BurnSpec& spec, const unsigned char* data, unsigned long length,
                              const CountedPointerOfDCFProcessorBuffer& buffer, const CountedPointerOfBurner& burner,
                              bool last) {
    return IDCFProcessor::burnArea(spec, data, length, buffer, burner, last, m_textEnd);
}

CountedPointerOfBurner DCFProcessor::process(const CountedPointerOfFileBody& dcfFile, AnyOadFileSource* source,
                                             AnyDiruSoftwareUpdateNotifier* notifier, bool fromSsuCarousel) {
    m_desisted.store(false);
    CountedPointerOfBurner none;
    if (dcfFile.isNull() || dcfFile->body() == nullptr || dcfFile->length() > IDCFProcessor::MAX_DCF_SIZE) {
        fail(2);
        return none;
    }
    DCF dcf(dcfFile->body(), static_cast<unsigned>(dcfFile->length()));
    // Has to be set before the helpers that measure names and digests up to it.
    m_textEnd = dcf.body() + dcf.textLength();
    CountedPointerOfBurner burner = platformSpecificBurner(dcf.version());
    // The order from left to right matters: the signatures are checked before softwareWanted(), so
    // applicability and both passes below work on authenticated text.
    if (burner.isNull() || !verifyName(dcf) || !authenticate(dcf) || !softwareWanted(dcf)) return none;
    // Only one temporary image exists: a DCF that is not newer than the image already held would
    // overwrite it, and is dropped before anything is written.
    unsigned long kept = 0;
    if (m_reporter.keptImageVersion(kept) && dcf.version() <= kept) {
        fail(7);
        return none;
    }

    // First pass: the files up to "End".
    unsigned files = 0;
    // The count is needed before loading: it is the total for the progress figures and later
    // decides between separate burns and one buffer. A result other than 0 is an error code.
    int counted = DcfLineReader::countFiles(dcf, MAX_FILES, [this] { return !desisted(); }, files);
    DCFProcessorSetTotalFiles(files);
    if (counted != 0) {
        fail(counted);
        return none;
    }
    DIRU_ZephrinInformPercentageComplete(0);

    // Second pass, from line 3.
    DcfLineReader specs(MAX_FILES, MAX_BURNS, false, MAX_TEXT);
    specs.read(dcf, *burner, [this] { return !desisted(); });
    std::vector<FileSpec>& fileSpecs = specs.fileSpecs;
    std::vector<BurnSpec>& burnSpecs = specs.burnSpecs;
    const DcfUpdateTexts& texts = specs.texts;
    bool permissionWanted = specs.permissionWanted;
    unsigned burnCount = specs.burnCount;

    DIRU_SoftwareUpdateDownloadType type = permissionWanted ? DIRU_DOWNLOAD_TYPE_PERMISSION : DIRU_DOWNLOAD_TYPE_AUTOMATIC;
    if (!texts.empty() && notifier != nullptr) {
        notifier->notifySoftwareUpdateDetected(type, static_cast<unsigned>(burner->version()),
                                               static_cast<unsigned>(texts.texts().size()), texts.texts().data(), 0, nullptr);
    }
    if (permissionWanted) {
        if (!burner->userPermissionRequested(DIRU_DOWNLOAD_TYPE_PERMISSION)) {
            fail(9);
            return none;
        }
    } else {
        // Called even though nothing is asked of the user, because it records the type in the
        // burner; the answer is not used.
        burner->userPermissionRequested(DIRU_DOWNLOAD_TYPE_AUTOMATIC);
    }

    // One-to-one: file i is written by burn spec i. Otherwise every file is assembled into one
    // buffer of the code size, written by the first burn spec.
    bool oneToOne = files == burnCount;
    // Stays null when files and burn specs pair up, as with three of each. Three files with one
    // burn spec go through the buffer instead.
    CountedPointerOfDCFProcessorBuffer buffer;
    if (!oneToOne) {
        buffer = CountedPointerOfDCFProcessorBuffer(new DCFProcessorBuffer(burner->GetCodeSize()));
        if (buffer->size() == 0) {
            fail(8);
            return none;
        }
    }
    // Puts a loaded file (or module) in place: into the buffer, or written by its burn spec.
    auto placeFile = [&](unsigned index, const FileBody& body, bool direct) -> bool {
        // The address is taken from the spec before reset() clears it. A direct file skips both
        // the copy and the burn, since its bytes are already in flash.
        if (!oneToOne && !direct && !copyIntoBuffer(buffer, fileSpecs[index].address(), body)) return fail(3);
        fileSpecs[index].reset();
        reportOadFileLoaded();
        if (oneToOne && !direct && burnSpecs[index].complete()) {
            if (desisted()) return fail(10);
            int result = attemptBurn(burnSpecs[index], body.body(), body.length(), buffer, burner, false);
            if (result != 0) return fail(result);
            burnSpecs[index].reset();
        }
        return true;
    };

    if (!fromSsuCarousel) {
        // Leaving this loop through desist() reports nothing here; the last check of process()
        // does that.
        for (unsigned i = 0; i < files && !desisted(); ++i) {
            FileSpec& spec = fileSpecs[i];
            if (!spec.complete()) continue;
            bool direct = spec.writeModeDirect();
            std::unique_ptr<ZephrinModuleWriter> writer;
            // The writer and the burn spec go together: one stores the data as it arrives, the
            // other tells attemptLoad() which area to check.
            if (direct) writer.reset(new ZephrinModuleWriter(burnSpecs[i].sourceStart()));
            CountedPointerOfFileBody body;
            bool ssu = false;
            if (!attemptLoad(spec, body, source, ssu, direct ? &burnSpecs[i] : nullptr, writer.get())) return none;
            if (!placeFile(i, *body, direct)) return none;
        }
    } else {
        unsigned matched = 0;
        // The modules share one name, so only the digest tells which file a module is. One that
        // fits no open file is not an error: matched stays as it is and the next module is opened.
        while (matched < files && !desisted()) {
            bool direct = fileSpecs[matched].writeModeDirect();
            std::unique_ptr<ZephrinModuleWriter> writer;
            if (direct) writer.reset(new ZephrinModuleWriter(0));
            bool ssu = true;
            CountedPointerOfFileBody module =
                source != nullptr ? source->open(SSU_MODULE_NAME, FILE_BUDGET_SECONDS, ssu, writer.get())
                                  : CountedPointerOfFileBody();
            // The flag is read again because desist() may come during open(); a load cut short
            // that way is reported as 10 and not as 3.
            if (desisted()) {
                fail(10);
                return none;
            }
            if (module.isNull() || !ssu) {
                fail(3);
                return none;
            }
            for (unsigned u = 0; u < files; ++u) {
                const FileSpec& spec = fileSpecs[u];
                // Files already placed were reset and are passed over, so two files with the same
                // digest each need a module of their own.
                if (!spec.complete()) continue;
                bool matches = direct ? writtenAreaMatches(burnSpecs[u])
                                      : digestMatches(module->body(), module->length(), spec.authentication());
                if (!matches) continue;
                if (!placeFile(u, *module, direct)) return none;
                ++matched;
                break;
            }
        }
    }

    // The buffer is written in one piece, and only after the loading loops, since the files may
    // fill it in any order.
    if (!oneToOne && burnSpecs[0].complete()) {
        if (desisted()) {
            fail(10);
            return none;
        }
        int result = attemptBurn(burnSpecs[0], buffer->bytes(), buffer->size(), buffer, burner, false);
        if (result != 0) {
            fail(result);
            return none;
        }
        burnSpecs[0].reset();
    }
    // Catches the loading loops that desist() ended early; without it a partly loaded image would
    // be returned as a success.
    if (desisted()) {
        fail(10);
        return none;
    }
    return burner;
}
