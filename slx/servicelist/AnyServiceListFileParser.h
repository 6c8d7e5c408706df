// AnyServiceListFileParser: reads the XML service-list file: the version it announces, and its
// services.
#ifndef SLX_ANYSERVICELISTFILEPARSER_H
#define SLX_ANYSERVICELISTFILEPARSER_H

#include "slx/servicelist/ServiceListFileData.h"

class UString;

class AnyServiceListFileParser {
public:
    // False when the file is missing, broken or announces no version.
    virtual bool getFileVersion(const UString& path, int& version) = 0;
    // Appends one record per service; false when the file is missing, broken or lists none.
    virtual bool parse(const UString& path, VectorOfServiceListFileData& records) = 0;
    virtual ~AnyServiceListFileParser() {}
};

#endif
