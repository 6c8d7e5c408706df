// Replays a committed seed corpus through its fuzz target: every file of the folders given after
// the target's name, once each. A crash or a sanitizer report fails the test.
#include "tests/fuzz/FuzzReaders.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

// Ties the name given on the command line to the function that is run on each file.
struct Target {
    const char* name;
    unsigned (*run)(const uint8_t* data, size_t size);
};

// A target can be replayed only if it has a row here; any other name ends in the usage message.
// The name need not match the function: "mheg_x509" runs fuzzX509 and "si_sections" runs
// fuzzSiReaders.
const Target kTargets[] = {
    {"si_sections", fuzzSiReaders},          {"profile_image", fuzzProfileImage},
    {"data_store", fuzzDataStore},           {"boot_environment", fuzzBootEnvironment},
    {"headend", fuzzHeadend},                {"name_values", fuzzNameValues},
    {"uri", fuzzUri},                        {"section_reassembly", fuzzSectionReassembly},
    {"service_list_file", fuzzServiceListFile},     {"clocked_tables", fuzzClockedTables},
    {"hls_playlist", fuzzHlsPlaylist},       {"virtual_remote", fuzzVirtualRemote},
    {"console_line", fuzzConsoleLine},       {"xmodem", fuzzXModem},
    {"production_commands", fuzzProductionCommands}, {"stored_tables", fuzzStoredTables},
    {"dvr_files", fuzzDvrFiles},             {"media_probe", fuzzMediaProbe},
    {"id3_tags", fuzzId3Tags},               {"jpeg_pictures", fuzzJpegPictures},
    {"booking_files", fuzzBookingFiles},
    {"dsmcc_sections", fuzzDsmccSections},          {"dsmcc_module", fuzzDsmccModule},
    {"dsmcc_open_files", fuzzDsmccOpenFiles},
    {"ait_sections", fuzzAitSections},              {"ait_applications", fuzzAitApplications},
    {"dcf_view", fuzzDcfView},                      {"dcf_lists", fuzzDcfLists},
    {"unt", fuzzUnt},                               {"ssu_dsi", fuzzSsuDsi},
    {"ssu_dii", fuzzSsuDii},                        {"uk_dsi", fuzzUkDsi},
    {"dns_relay", fuzzDnsRelay},
    {"stored_reminders", fuzzStoredReminders},      {"test_server_lines", fuzzTestServerLines},
    {"test_server_replies", fuzzTestServerReplies},
    {"subtitles", fuzzSubtitles},                   {"graphics", fuzzGraphics},
    {"recordings_index", fuzzRecordingsIndex},      {"usb_image", fuzzUsbImage},
    {"mheg_decode", fuzzMhegDecode},               {"content_references", fuzzContentReferences},
    {"mheg_file_reference", fuzzMhegFileReference},   {"mheg_pst_file", fuzzMhegPstFile}, {"mheg_xkeys", fuzzMhegXKeys},
    {"srt_file", fuzzSrtFile},                      {"sub_file", fuzzSubFile},
    {"mheg_auth_files", fuzzMhegAuthFiles},        {"mheg_x509", fuzzX509},
    {"mheg_font_attributes", fuzzMhegFontAttributes},  {"mheg_hypertext", fuzzMhegHypertext},
};

}  // namespace

// Returns 2 for a missing or unknown target, 1 for a folder that cannot be opened or when no file
// was replayed, and 0 otherwise. What a target returns does not affect the exit code; a failed
// check inside one ends the process through abort.
int main(int argc, char** argv) {
    const Target* target = nullptr;
    for (const Target& t : kTargets) {
        // argc is tested first because argv[1] is null when no argument is given; target then
        // stays null and the usage text is printed.
        if (argc > 1 && strcmp(argv[1], t.name) == 0) target = &t;
    }
    if (target == nullptr) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder>...\n", argv[0]);
        return 2;
    }
    ZIDAD_DebugDisable();
    unsigned files = 0;
    unsigned h = 0;
    for (int a = 2; a < argc; ++a) {
        DIR* dir = opendir(argv[a]);
        if (dir == nullptr) {
            std::fprintf(stderr, "cannot open %s\n", argv[a]);
            // A folder that cannot be opened ends the run at once, so a mistyped or absent corpus
            // fails the test even if earlier folders were replayed.
            return 1;
        }
        while (dirent* entry = readdir(dir)) {
            // Leaves out "." and "..", which readdir also returns, and with them hidden files,
            // which are not counted as seeds.
            if (entry->d_name[0] == '.') continue;
            std::vector<unsigned char> bytes = testsupport::readFile(std::string(argv[a]) + "/" + entry->d_name);
            // readdir gives the files in no fixed order; XOR combines the results the same way in
            // whatever order they come. Two equal results cancel out, so the printed value is no
            // count of anything.
            h ^= target->run(bytes.data(), bytes.size());
            ++files;
        }
        closedir(dir);
    }
    std::printf("%s: replayed %u corpus files (%08x)\n", target->name, files, h);
    // A run that replayed nothing fails: with a target name but no folder the loop is skipped,
    // files stays 0 and the exit code is 1.
    return files > 0 ? 0 : 1;
}
