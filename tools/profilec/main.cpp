// profilec: compiles the readable text of a profile into an "EFSL" profile image, and dumps an
// image back to the same text.
//     profilec compile <profile.txt> <profile.bin>
//     profilec dump <profile.bin> [<profile.txt>]
#include "tools/profilec/ProfileText.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool readFile(const char* path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return !in.bad();
}

bool writeFile(const char* path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int usage() {
    fprintf(stderr, "usage: profilec compile <profile.txt> <profile.bin>\n"
                    "       profilec dump <profile.bin> [<profile.txt>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string input;
    if (!readFile(argv[2], input)) {
        fprintf(stderr, "profilec: cannot read %s\n", argv[2]);
        return 1;
    }
    if (strcmp(argv[1], "compile") == 0 && argc == 4) {
        std::vector<uint8_t> image;
        std::string error;
        if (!compileProfileText(input, image, error)) {
            fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        if (!writeFile(argv[3], image.data(), image.size())) {
            fprintf(stderr, "profilec: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (strcmp(argv[1], "dump") == 0 && (argc == 3 || argc == 4)) {
        std::vector<uint8_t> image(input.begin(), input.end());
        std::string text;
        std::string error;
        if (!dumpProfileImage(image, text, error)) {
            fprintf(stderr, "%s: image refused: %s\n", argv[2], error.c_str());
            return 1;
        }
        if (argc == 3) {
            fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        }
        if (!writeFile(argv[3], text.data(), text.size())) {
            fprintf(stderr, "profilec: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    return usage();
}
