// Identification of the running build, shown in the version screens and the search dialog.
#ifndef UTILITIES_QUOLTBUILDINFO_H
#define UTILITIES_QUOLTBUILDINFO_H

// The branch name, a dash and the build date and time as YYYY-MM-DD-HH-MM-SS (UTC).
const char* getQuoltBuildId();

// The source revision number in decimal digits.
const char* getSVNRevisionInfo();

#endif
