// IDCFProcessor: turns a download control file fetched from an update server into a verified or
// written software image. It checks that the DCF names this receiver, is signed and applies to
// it, reports its texts, asks permission, then fetches each image file from the same server and
// either only verifies it (search type 1) or checks, writes and reads it back (search type 2).
// It returns the burner when every file passed and a null burner otherwise, after reporting a
// download error. Trace module "tulve".
//
// Download errors: 3 another receiver, no file, a file not fetched, a file spec without address
// or digest, a range beyond the file; 4 to 6 authentication (5 also: a file failed its check
// three times); 7 not applicable; 8 more than 200 files; 9 permission refused; 10 desisted;
// 13 nothing to burn or an unknown search type; 14 writing failed.
#ifndef UPDATE_IDCFPROCESSOR_H
#define UPDATE_IDCFPROCESSOR_H

#include "update/AnyIDownloadReporter.h"
#include "update/Burner.h"
#include "update/IFileBody.h"

#include <atomic>
#include <cstdint>

class DCF;

class IDCFProcessor {
public:
    enum { MAX_FILES = 200, MAX_TRIES = 3, CHUNK_SIZE = 1024, MAX_NAME = 127, MAX_TEXT = 511 };
    // The largest download control file taken.
    enum : unsigned long { MAX_DCF_SIZE = 68 * 1024 };
    enum SearchType { SEARCH_VERIFY = 1, SEARCH_WRITE = 2 };

    // One "Load" entry: the file's name, its address and its digest (pointers into the DCF text).
    class FileSpec {
    public:
        FileSpec() { reset(); }
        void reset() {
            m_name = nullptr;
            m_address = UNSET;
            m_authentication = nullptr;
            m_direct = false;
        }
        bool complete() const { return m_name != nullptr && m_address != UNSET && m_authentication != nullptr; }
        void setName(const unsigned char* name) { m_name = name; }
        void setAddress(uint32_t address) { m_address = address; }
        void setAuthentication(const unsigned char* digest) { m_authentication = digest; }
        void setWriteModeDirect(bool direct) { m_direct = direct; }
        const unsigned char* name() const { return m_name; }
        uint32_t address() const { return m_address; }
        const unsigned char* authentication() const { return m_authentication; }
        bool writeModeDirect() const { return m_direct; }

    private:
        static const uint32_t UNSET = 0xFFFFFFFFu;
        const unsigned char* m_name;
        uint32_t m_address;
        const unsigned char* m_authentication;
        bool m_direct;
    };

    // One "SourceStart" entry: the range of the file to write, its digest and where it goes.
    class BurnSpec {
    public:
        BurnSpec() { reset(); }
        void reset() {
            m_sourceStart = UNSET;
            m_sourceEnd = 0;
            m_authentication = nullptr;
            m_target = UNSET;
            m_targetIsAbsolute = false;
        }
        bool complete() const {
            return m_sourceStart != UNSET && m_sourceEnd != 0 && m_authentication != nullptr && m_target != UNSET;
        }
        void setSourceStart(uint32_t start) { m_sourceStart = start; }
        void setSourceEnd(uint32_t end) { m_sourceEnd = end; }
        void setAuthentication(const unsigned char* digest) { m_authentication = digest; }
        void setTarget(uint32_t target) { m_target = target; }
        void setTargetIsAbsolute(bool absolute) { m_targetIsAbsolute = absolute; }
        uint32_t sourceStart() const { return m_sourceStart; }
        uint32_t sourceEnd() const { return m_sourceEnd; }
        const unsigned char* authentication() const { return m_authentication; }
        uint32_t target() const { return m_target; }
        bool targetIsAbsolute() const { return m_targetIsAbsolute; }

    private:
        static const uint32_t UNSET = 0xFFFFFFFFu;
        uint32_t m_sourceStart;
        uint32_t m_sourceEnd;
        const unsigned char* m_authentication;
        uint32_t m_target;
        bool m_targetIsAbsolute;
    };

    explicit IDCFProcessor(AnyIDownloadReporter& reporter) : m_reporter(reporter), m_desisted(false) {}

    CountedPointerOfBurner process(const CountedPointerOfIFileBody& dcfFile, int serverIndex, int searchType);
    // Asks a running process to stop at its next check; true.
    bool desist();

    // The gates; each reports its error and returns false.
    bool verifyName(const DCF& dcf);
    bool authenticate(const DCF& dcf);
    bool softwareWanted(const DCF& dcf);

    // Checks (unless its digest is "none") and writes one burn area of data; 0 on success, else
    // the download error: 13 no data, 3 a range beyond the data or a digest mismatch, 14 the
    // write failed.
    int attemptBurn(const BurnSpec& spec, const unsigned char* data, unsigned long length,
                    const CountedPointerOfDCFProcessorBuffer& buffer, const CountedPointerOfBurner& burner, bool last);
    // The same for any DCF processor, whose text (digests included) ends at textEnd.
    static int burnArea(const BurnSpec& spec, const unsigned char* data, unsigned long length,
                        const CountedPointerOfDCFProcessorBuffer& buffer, const CountedPointerOfBurner& burner, bool last,
                        const unsigned char* textEnd);

private:
    bool fail(int code);
    bool desisted() const { return m_desisted.load(); }

    AnyIDownloadReporter& m_reporter;
    std::atomic<bool> m_desisted;
    // The end of the text of the DCF being processed (digests never reach beyond it).
    const unsigned char* m_textEnd = nullptr;
};

// Sets the total of files of the current DCF and clears the files loaded.
void IDCFProcessorSetTotalFiles(unsigned total);

#endif
