// dvr::Testtool: console commands for the files and folders of the recording drive: "RM" deletes
// a file, "DRM" a folder with all it holds, "DIR" lists a folder, "DVRDIR" lists the DVR folders
// with the free and total space of their partitions. Every line is written with the factory
// stations' marker "#*" in front. A path that climbs out of its folder ("..") or names a drive's
// root is refused: the commands act inside a partition only.
#ifndef DVR_TESTTOOL_H
#define DVR_TESTTOOL_H

#include <string>

namespace dvr {

class Testtool {
public:
    Testtool() {}
    // Registers the four commands; true only when all were registered.
    bool registerCommands();

    // The commands' work, for their handlers and tests.
    static void removeFile(const char* argument);
    static void removeDirectory(const char* argument);
    static void listDirectory(const char* argument);
    static void listDvrDirectories();
    // The argument without surrounding quotes when it is a usable path inside a partition.
    static bool pathOf(const char* argument, std::string& path);
};

}  // namespace dvr

#endif
