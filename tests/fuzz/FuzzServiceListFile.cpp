/*
 * Puts the input on disk as one file in the run's folder, since the parser reads by file name. The
 * version is asked for first, then the records, and both go into the returned hash.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "slx/servicelist/XMLServiceListFileParser.h"
#include "utilities/UString.h"

#include <cstdio>
#include <string>

unsigned fuzzServiceListFile(const uint8_t* data, size_t size) {
    // Built once, so each input replaces the last one's file; "wb" truncates, leaving no tail of a
    // longer earlier input.
    static const std::string path = std::string(fuzzRootFolder()) + "/channelTable.xml";
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    size_t written = fwrite(data, 1, size, file);
    fclose(file);
    if (written != size) return 0;

    XMLServiceListFileParser parser;
    UString name(path.c_str());
    int version = -1;
    // Only a successful call lets version into the hash; a refusal counts as 1.
    unsigned h = parser.getFileVersion(name, version) ? static_cast<unsigned>(version) : 1u;
    VectorOfServiceListFileData records;
    if (!parser.parse(name, records)) return h;
    for (const ServiceListFileData& r : records) {
        h = h * 31u + r.serviceName.length() + r.domainName.length() + r.ipAddress.length() + r.port;
        // Summed as unsigned: parsed numbers may be anywhere in int's range.
        for (long long v : {static_cast<long long>(r.serviceId), static_cast<long long>(r.logicalChannelNumber),
                            static_cast<long long>(r.networkType), static_cast<long long>(r.frequency),
                            static_cast<long long>(r.modulation), static_cast<long long>(r.tvSystem),
                            static_cast<long long>(r.contentGenre)})
            h = h * 31u + static_cast<unsigned>(v);
    }
    return h;
}
