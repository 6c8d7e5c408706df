// The MHEG host's readers of outside input: content references through the hybrid mapping table
// (entries set from the input, references parsed, collapsed and mapped through every target), and
// the "pst://" store's start-up walk over crafted files of its folder, and the key text and
// response header lines of interaction-channel streams.
#include "tests/fuzz/FuzzTargets.h"

#include "ivra/diru/DiruNvm.h"
#include "mheg/host/HybridMappingTable.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegIcsCurlReader.h"
#include "mheg/host/MhegIcsXKeys.h"
#include "mheg/host/MhegPstPersistentStorage.h"
#include "porting/system/ZazDiskFileOperations.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/mheg/host/NullMhegFilesystem.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

std::vector<std::string> lines(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= input.size()) {
        size_t end = input.find('\n', from);
        if (end == std::string::npos) end = input.size();
        out.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

}  // namespace

unsigned fuzzMhegFileReference(const uint8_t* data, size_t size) {
    // "DSM:" and "http:" served, so that targets can be set.
    static bool installed = (mheg::filesystem_owner.setProvider(new mheghosttest::NullMhegFilesystem({"DSM:", "http:"})), true);
    (void)installed;
    // A line "source<TAB>targets" sets an entry; any other line is a reference to map.
    HybridMappingTable table;
    unsigned h = 0;
    for (const std::string& line : lines(data, size)) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            unsigned before = table.size();
            unsigned set = table.set(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
            require(set == 0 ? table.size() == before : table.size() >= before);
            require(table.size() >= 1 && table.entry(0).source().asString() == "hybrid://");
            if (set == 0 && !line.empty() && line[0] == '-') table.remove(line.substr(1, tab - 1).c_str());
            h = h * 31u + set;
            continue;
        }
        FileReference reference(line);
        std::string collapsed;
        if (FileReference::resolveRelativePath(reference.path(false), collapsed)) h = h * 31u + unsigned(collapsed.size());
        const HybridMappingTableEntry* entry = table.mapping(reference);
        if (entry == nullptr) continue;
        require(entry->isValid());
        for (unsigned i = 0; i <= entry->targets(); ++i) {
            FileReference out;
            bool mapped = table.map(reference, out, i);
            require(mapped == out.isValid());
            if (i == entry->targets()) require(!mapped);
            if (!mapped) continue;
            // A mapped reference leaves the hybrid source for a served one and keeps its kind.
            require(!HybridFileSource::isHybrid(out.source().c_str()));
            require(out.isAbsolute());
            require(mheg::filesystem_owner.getFilesystem(out) != nullptr);
            h = h * 31u + out.size();
        }
    }
    return h;
}

unsigned fuzzMhegPstFile(const uint8_t* data, size_t size) {
    // Files of the "ps" folder, split at each "\n--\n"; file names f0, f1, ... The walk must leave
    // only files it knows, each with a header of version 1 naming it.
    static const std::string folder = [] {
        zaz_install_disk_file_operations();
        zaz_fs_set_initialised(true);
        std::string path = std::filesystem::temp_directory_path().string() + "/quolt-fuzz-pst-" + std::to_string(getpid());
        DIRU_NvmSetStorageFolder(path);
        return path;
    }();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder + "/ps", error);
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> files;
    size_t from = 0;
    while (from <= input.size() && files.size() < 64) {
        size_t end = input.find("\n--\n", from);
        if (end == std::string::npos) end = input.size();
        files.push_back(input.substr(from, end - from));
        from = end + 4;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::ofstream out(folder + "/ps/f" + std::to_string(i), std::ios::binary);
        out << files[i];
    }
    MhegPstPersistentStorage store;
    bool walked = store.initialise();
    require(walked);
    unsigned remaining = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder + "/ps", error)) {
        ++remaining;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        MhegPstFileMetadata header;
        require(MhegPstFileMetadata::decode(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()), header));
        require(header.version == 1);
        require(header.nameText() == entry.path().filename().string());
    }
    require(remaining == store.directory().size());
    // Every known file reads back to its header's length of data.
    unsigned h = remaining;
    for (const MhegPstFileMetadata& known : store.directory().entries()) {
        require(store.openFileForReading(0, ("pst://" + known.nameText()).c_str()));
        std::vector<unsigned char> buffer(known.size + 1);
        if (known.size > 0) require(store.readFromFile(known.size, buffer.data()));
        require(!store.readFromFile(1, buffer.data()));
        store.closeFile();
        h = h * 31u + known.size;
    }
    std::filesystem::remove_all(folder, error);
    return h;
}

// The key text of interaction-channel streams and the header lines of their responses: each line
// goes to the response headers (Content-Length, Content-Range and the key headers), to the key
// text parser whole, and to the base64 decoder. What the key store then holds must be
// consistent: every PID listed, the keys of a valid entry 16 bytes each.
unsigned fuzzMhegXKeys(const uint8_t* data, size_t size) {
    MhegIcsXKeys keys;
    require(keys.initialise());
    MhegIcsXKeysParser parser;
    MhegIcsXKeysHeaderParser keyHeader(keys, parser);
    MhegIcsXKeyLocation location;
    require(location.initialise());
    MhegIcsXKeyLocationHeaderParser locationHeader(location);
    MhegIcsResponseHeaders headers(&keyHeader, &locationHeader);
    unsigned h = 0;
    unsigned redirects = 0;
    for (const std::string& line : lines(data, size)) {
        headers.writeStart(redirects, line.size() % 3 != 0);
        redirects = (redirects + 1) % 4;
        require(headers.write(line.data(), static_cast<unsigned>(line.size())) == line.size());
        parser.parse(keys, line.c_str(), 0);
        std::vector<unsigned char> out(line.size() + 1);
        int made = unbase64(line.c_str(), static_cast<int>(line.size()), out.data());
        require(made <= static_cast<int>(line.size()));
        h = h * 31u + static_cast<unsigned>(made);
    }
    int count = keys.numberOfPids();
    require(count >= 0);
    std::vector<int> pids(static_cast<size_t>(count) + 1);
    require(keys.getPids(pids.data()) == (count > 0));
    for (int i = 0; i < count; ++i) {
        const char* bytes = nullptr;
        int length = 0;
        if (keys.getIV(pids[i], &bytes, &length)) require(length == 16 && keys.isValid(pids[i]));
        if (keys.getOddKey(pids[i], &bytes, &length)) require(length == 16);
        if (keys.getEvenKey(pids[i], &bytes, &length)) require(length == 16);
    }
    unsigned long long length = 0;
    if (headers.getContentLength(length)) h = h * 31u + static_cast<unsigned>(length);
    keys.destroy();
    return h + static_cast<unsigned>(count) + static_cast<unsigned>(location.getUrl().size());
}
