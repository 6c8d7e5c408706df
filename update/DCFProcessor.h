// DCFProcessor: turns a download control file (DCF) found on a broadcast carousel into a written
// software image. It checks that the DCF names this receiver, is signed, applies to it and is
// newer than an image already held, reports its texts, asks permission, fetches every file the
// DCF lists from the same carousel (named files, or the modules of an SSU data carousel), checks
// each against its SHA-256 digest and writes the image through a burner. It returns the burner
// when the whole image is written and a null burner otherwise, after reporting one download
// error. Runs on the download worker's thread and blocks it while the files arrive. Trace "OAD".
//
// Download errors: 3 another receiver, no file, a digest or a written area that does not match,
// no SSU module, a file address past the image buffer, a burn range past its data; 4 to 6
// authentication; 7 not applicable, or not newer than the image held; 8 more than 15 files or no
// image buffer; 9 permission refused; 10 desisted; 11 a file not in the carousel; 13 nothing to
// burn; 14 writing failed.
#ifndef UPDATE_DCFPROCESSOR_H
#define UPDATE_DCFPROCESSOR_H

#include "update/AnyOadDownloadReporter.h"
#include "update/AnyOadFileSource.h"
#include "update/Burner.h"
#include "update/IDCFProcessor.h"

#include <atomic>
#include <vector>

class AnyDiruSoftwareUpdateNotifier;
class AnyModuleBlockReceiver;
class DCF;

class DCFProcessor {
public:
    enum { MAX_FILES = 15, MAX_BURNS = 15, MAX_NAME = 127, MAX_TEXT = 511, CHUNK_SIZE = 1024 };
    enum : unsigned { FILE_BUDGET_SECONDS = 14400 };
    using FileSpec = IDCFProcessor::FileSpec;
    using BurnSpec = IDCFProcessor::BurnSpec;

    explicit DCFProcessor(AnyOadDownloadReporter& reporter) : m_reporter(reporter), m_desisted(false) {}

    // fromSsuCarousel: the DCF came from an SSU data carousel, whose image files are unnamed modules.
    CountedPointerOfBurner process(const CountedPointerOfFileBody& dcfFile, AnyOadFileSource* source,
                                   AnyDiruSoftwareUpdateNotifier* notifier, bool fromSsuCarousel);
    // Asks a running process to stop at its next check; true.
    bool desist();

    bool verifyName(const DCF& dcf);
    bool authenticate(const DCF& dcf);
    bool softwareWanted(const DCF& dcf);

    // Fetches the file of spec and checks it: in direct write mode (burn spec and receiver given)
    // the flash area the blocks were written to, else the file's bytes. True with the body in out.
    bool attemptLoad(const FileSpec& spec, CountedPointerOfFileBody& out, AnyOadFileSource* source,
                     bool& fromSsuCarousel, const BurnSpec* directBurn, AnyModuleBlockReceiver* writer);
    // Checks (unless its digest is "none") and writes one burn area of data; 0 on success, else
    // the download error: 13 no data, 3 a range past the data or a digest mismatch, 14 the write failed.
    int attemptBurn(const BurnSpec& spec, const unsigned char* data, unsigned long length,
                    const CountedPointerOfDCFProcessorBuffer& buffer, const CountedPointerOfBurner& burner, bool last);

private:
    bool fail(int code);
    bool desisted() const { return m_desisted.load(); }
    // True when the flash area of a complete burn spec matches its digest ("none" passes).
    bool writtenAreaMatches(const BurnSpec& spec);
    bool digestMatches(const unsigned char* data, unsigned long length, const unsigned char* digest);
    // Copies a loaded file into the image buffer at address (cut at the buffer's end); false when
    // the address lies at or past the end.
    bool copyIntoBuffer(const CountedPointerOfDCFProcessorBuffer& buffer, uint32_t address, const FileBody& file);

    AnyOadDownloadReporter& m_reporter;
    std::atomic<bool> m_desisted;
    const unsigned char* m_textEnd = nullptr;
};

// Sets the total of files of the current DCF and clears the files loaded.
void DCFProcessorSetTotalFiles(unsigned total);
// Progress while a file arrives: the files loaded so far plus percent of the next one.
void DCFProcessorInformFilePartiallyLoaded(unsigned percent);

#endif
