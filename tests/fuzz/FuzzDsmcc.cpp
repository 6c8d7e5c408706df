// The object carousel's fuzz targets: sections through the module assemblers and the tree they
// give, a module's bytes through the BIOP object lookup, and a module whose objects are opened
// together (every path of its tree held open at once, failures among them) and dumped.
#include "tests/fuzz/FuzzTargets.h"

#include "dsmcc_src/BIOP_Message_Header.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"

#include "dsmcc_src/ObjectPath.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A carousel whose every association tag names the PID its first section came on.
class FuzzCarousel : public dsmcctest::TestCarousel {
public:
    explicit FuzzCarousel(CacheManager& cache) : TestCarousel(cache, 6, 1) {}
    unsigned getPidFromAssociationTag(unsigned) override { return pid; }
    unsigned pid = 0x2000;
};

// Opens every path of the tree from the gateway (a bounded number), touching the bytes handed out.
unsigned walkTree(FuzzCarousel& carousel) {
    unsigned h = 0;
    std::vector<std::string> paths = {"/"};
    for (size_t i = 0; i < paths.size() && i < 2000; ++i) {
        FileRequest request(paths[i].c_str(), FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        if (!carousel.open(request)) {
            h += request.GetErrorCode();
            continue;
        }
        const unsigned char* data = request.GetDataPtr();
        for (unsigned b = 0; data != nullptr && b < request.GetFileSize(); ++b) h = h * 31 + data[b];
        if (request.GetObjectType() == FileRequest::OBJECT_DIRECTORY && data != nullptr && paths[i].size() < 200) {
            std::string listing(reinterpret_cast<const char*>(data), request.GetFileSize());
            std::string base = paths[i] == "/" ? "" : paths[i];
            size_t start = 0;
            while (start <= listing.size()) {
                size_t comma = listing.find(',', start);
                if (comma == std::string::npos) comma = listing.size();
                if (comma > start) paths.push_back(base + "/" + listing.substr(start, comma - start));
                start = comma + 1;
            }
        }
        dsmcctest::TestCarousel::close(request);
    }
    return h;
}

// The names of a directory listing.
std::vector<std::string> namesOf(const unsigned char* data, unsigned size) {
    std::vector<std::string> names;
    std::string listing(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= listing.size()) {
        size_t comma = listing.find(',', start);
        if (comma == std::string::npos) comma = listing.size();
        if (comma > start) names.push_back(listing.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// A module of bytes (as given, uncompressed) on PID 0x100, described as module 1 of the DII on
// the same PID so that the gateway's bindings reach into it.
Module* publishModule(FuzzCarousel& carousel, const uint8_t* data, unsigned length) {
    carousel.pid = 0x100;
    carousel.mapDIIPidtoModulePid(0x100, 1, 0x100, 0);
    Module* module = carousel.createModule(1, 0x100);
    module->SetAttributes(1, length, length, 4066, 1, false, 0x100, 0);
    for (unsigned n = 0; n * 4066u < length; ++n) {
        dsmcctest::Bytes body =
            dsmcctest::ddbBody(1, 1, n, dsmcctest::Bytes(data + n * 4066, data + std::min(length, (n + 1) * 4066u)));
        Download_Data_Block ddb;
        ddb.LoadsFromStream(body.data(), unsigned(body.size()));
        module->AcceptNewBlock(ddb);
    }
    return module;
}

}  // namespace

unsigned fuzzDsmccOpenFiles(const uint8_t* data, size_t size) {
    CacheManager cache(1024 * 1024);
    cache.Reset();
    unsigned h = 0;
    {
        FuzzCarousel carousel(cache);
        unsigned length = unsigned(std::min<size_t>(size, 0xFFFF));
        publishModule(carousel, data, length);
        BIOP_Message_Header header;
        ObjectKey key;
        if (header.LoadsFromStream(data, length)) key = header.GetObjectKey();
        carousel.setServiceGateway(BIOP_ID(&carousel, 1, key, 0x100, 0x100));
        // Every path of the tree, level by level, each request kept open until all were made; each
        // directory's names are also asked for with a last component it does not bind.
        std::vector<std::unique_ptr<FileRequest>> open;
        std::vector<std::string> paths = {"/"};
        for (size_t i = 0; i < paths.size() && i < 256; ++i) {
            std::unique_ptr<FileRequest> request(
                new FileRequest(paths[i].c_str(), FileRequest::URGENT, -1, nullptr, nullptr, 0, false));
            if (!carousel.open(*request)) {
                h += request->GetErrorCode();
                continue;
            }
            if (request->GetObjectType() == FileRequest::OBJECT_DIRECTORY && request->GetDataPtr() != nullptr &&
                paths[i].size() < 1000) {
                std::string base = paths[i] == "/" ? "" : paths[i];
                for (const std::string& name : namesOf(request->GetDataPtr(), request->GetFileSize())) paths.push_back(base + "/" + name);
                paths.push_back(base + "/-");
            }
            open.push_back(std::move(request));
        }
        // The bytes of every request still open are read only now, after the failures.
        for (const auto& request : open) {
            const unsigned char* bytes = request->GetDataPtr();
            for (unsigned b = 0; bytes != nullptr && b < request->GetFileSize(); ++b) h = h * 31 + bytes[b];
        }
        std::string folder = std::string(fuzzRootFolder()) + "/dsmcc-dump";
        BIOP_ID gateway = *carousel.getServiceGateway();
        h += gateway.DumpAllObjectsToFile(folder) ? 1 : 0;
        for (const auto& request : open) dsmcctest::TestCarousel::close(*request);
    }
    return h + cache.currentCacheSize();
}

unsigned fuzzDsmccSections(const uint8_t* data, size_t size) {
    CacheManager cache(512 * 1024);
    cache.Reset();
    unsigned h = 0;
    {
        FuzzCarousel carousel(cache);
        // Records of a 2-byte PID, a 2-byte length and that many bytes of a section.
        size_t position = 0;
        while (position + 4 <= size) {
            unsigned pid = ((data[position] << 8) | data[position + 1]) & 0x1FFF;
            unsigned length = (data[position + 2] << 8) | data[position + 3];
            position += 4;
            if (length > size - position) length = unsigned(size - position);
            if (carousel.pid == 0x2000) {
                carousel.pid = pid;
                carousel.assembler(pid).setBootPid(true);
            }
            h = h * 7 + carousel.feed(pid, data + position, length);
            position += length;
        }
        h += walkTree(carousel);
    }
    return h + cache.currentCacheSize();  // every byte counted is given back: 0 added
}

unsigned fuzzDsmccModule(const uint8_t* data, size_t size) {
    CacheManager cache(1024 * 1024);
    cache.Reset();
    unsigned h = 0;
    for (int compressed = 0; compressed < 2; ++compressed) {
        FuzzCarousel carousel(cache);
        carousel.pid = 0x100;
        Module* module = carousel.createModule(1, 0x100);
        unsigned length = unsigned(std::min<size_t>(size, 0xFFFF));
        // Compressed, the bytes are taken as zlib data announcing 64 KiB.
        module->SetAttributes(1, length, compressed ? 0x10000 : length, 4066, 1, compressed != 0, 0x100, 0);
        for (unsigned n = 0; n * 4066u < length; ++n) {
            dsmcctest::Bytes body = dsmcctest::ddbBody(
                1, 1, n, dsmcctest::Bytes(data + n * 4066, data + std::min(length, (n + 1) * 4066u)));
            Download_Data_Block ddb;
            ddb.LoadsFromStream(body.data(), unsigned(body.size()));
            module->AcceptNewBlock(ddb);
        }
        // The gateway is the module's first message, whatever its key.
        BIOP_Message_Header header;
        ObjectKey key;
        if (header.LoadsFromStream(data, length)) key = header.GetObjectKey();
        carousel.setServiceGateway(BIOP_ID(&carousel, 1, key, 0x100, 0x100));
        h += walkTree(carousel);
    }
    return h + cache.currentCacheSize();
}
