// DcfLineReader: the second pass of both DCF processors over a download control file's lines, from
// line 3 to "End": the file entries ("Load", "Address", "Authentication", "WriteMode"), the burn
// entries ("SourceStart" opens the next, "SourceEnd", "SourceAuthentication", "Target",
// "TargetAbsolute"), the code size given to the burner, the permission wanted and the texts. A
// key that needs a current entry is ignored while there is none; burn entries past the limit are
// never used.
#ifndef UPDATE_DCFLINEREADER_H
#define UPDATE_DCFLINEREADER_H

#include "update/DcfEntries.h"
#include "update/IDCFProcessor.h"

#include <functional>
#include <vector>

class Burner;
class DCF;

class DcfLineReader {
public:
    // The key of a "Load" line (each one a file of the image).
    enum { KEY_LOAD = 4 };

    // files: the number of "Load" lines counted; the file's digest also becomes its burn spec's
    // when authenticationForBurn is set.
    DcfLineReader(size_t files, size_t maxBurns, bool authenticationForBurn, size_t maxText)
        : fileSpecs(files), burnSpecs(maxBurns), texts(maxText), m_authenticationForBurn(authenticationForBurn) {}

    // The first pass: counts the "Load" lines from line 2 to "End" (while keepGoing answers true)
    // into files; the download error when there are more than maxFiles (8) or none (3), else 0.
    static int countFiles(const DCF& dcf, unsigned maxFiles, const std::function<bool()>& keepGoing, unsigned& files);

    // Reads the lines while keepGoing answers true.
    void read(const DCF& dcf, Burner& burner, const std::function<bool()>& keepGoing);

    std::vector<IDCFProcessor::FileSpec> fileSpecs;
    std::vector<IDCFProcessor::BurnSpec> burnSpecs;
    unsigned burnCount = 0;
    bool permissionWanted = false;
    DcfUpdateTexts texts;

private:
    bool m_authenticationForBurn;
};

#endif
