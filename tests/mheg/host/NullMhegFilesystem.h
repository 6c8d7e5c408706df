// A file-system provider whose one file system serves the sources it is given and opens nothing:
// enough for mapping entries to be set (their targets must be served), for the fuzz targets and
// the benchmarks.
#ifndef TESTS_MHEG_HOST_NULLMHEGFILESYSTEM_H
#define TESTS_MHEG_HOST_NULLMHEGFILESYSTEM_H

#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/AnyMhegFilesystemProvider.h"

#include <set>
#include <string>

namespace mheghosttest {

class NullMhegFilesystem : public AnyMhegFilesystem, public AnyMhegFilesystemProvider {
public:
    explicit NullMhegFilesystem(std::set<std::string> sources) : m_sources(std::move(sources)) {}
    void* fileOpen(const FileReference&, bool, AnyMhegFilesystemClient*, int, AnyMhegFilesystemClient::ContentType, bool, bool) override {
        return nullptr;
    }
    FileReference fileName(void*) override { return FileReference::invalid; }
    FileReference targetFileName(void*) override { return FileReference::invalid; }
    unsigned fileSize(void*) override { return 0; }
    const unsigned char* fileRead(void*) override { return nullptr; }
    void fileClose(void*) override {}
    void fileUpdateCachePriority(void*, int) override {}
    bool isSourceSupported(const char* source) override { return source != nullptr && m_sources.count(source) > 0; }
    bool initialise() override { return true; }
    AnyMhegFilesystem* getFilesystem(const FileReference& reference) override {
        return isSourceSupported(reference.source().c_str()) ? this : nullptr;
    }
    AnyMhegFilesystem* getHybridFilesystem() override { return nullptr; }

private:
    std::set<std::string> m_sources;
};

}  // namespace mheghosttest

#endif
