// Replays the committed seed corpus through the SI readers: every file of the folders given
// on the command line, once each. A crash or a sanitizer report fails the test.
#include "tests/fuzz/FuzzReaders.h"
#include "tests/support/SectionReassembler.h"

#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    unsigned files = 0;
    unsigned h = 0;
    for (int a = 1; a < argc; ++a) {
        DIR* dir = opendir(argv[a]);
        if (dir == nullptr) {
            std::fprintf(stderr, "cannot open %s\n", argv[a]);
            return 1;
        }
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::vector<unsigned char> bytes = testsupport::readFile(std::string(argv[a]) + "/" + entry->d_name);
            h ^= fuzzSiReaders(bytes.data(), bytes.size());
            ++files;
        }
        closedir(dir);
    }
    std::printf("replayed %u corpus files (%08x)\n", files, h);
    return files > 0 ? 0 : 1;
}
