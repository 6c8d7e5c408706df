// A stream storage in memory for the records of the lists: what is written is appended to one
// byte string, reads take from its front; the stream ends with the bytes.
#ifndef TESTS_SLX_SERVICELIST_MEMORYSTREAMSTORAGE_H
#define TESTS_SLX_SERVICELIST_MEMORYSTREAMSTORAGE_H

#include "profile/nvds/AnyStreamStorage.h"

#include <cstring>
#include <string>

class MemoryStreamStorage : public AnyStreamStorage {
public:
    bool open(int, uint16_t, const char*) override { return true; }
    bool open(int, uint16_t, const void*, uint32_t) override { return true; }
    int close() override { return 1; }
    void discard() override {}
    uint32_t write(const void* data, uint32_t length) override {
        if (refuseWrites) return 0;
        bytes.append(static_cast<const char*>(data), length);
        return length;
    }
    uint32_t read(void* data, uint32_t length) override {
        if (at + length > bytes.size()) return 0;
        memcpy(data, bytes.data() + at, length);
        at += length;
        return length;
    }
    uint32_t write(const void*, StreamTableType) override { return 0; }
    uint32_t remove(uint32_t, StreamTableType) override { return 0; }
    uint32_t read(void*, StreamTableType) override { return 0; }
    void delimit() override {}
    bool atEndOfStream() const override { return at >= bytes.size(); }
    int interfaceType() const override { return 0; }
    bool beginGroup() override { return true; }
    bool commitGroup() override { return true; }
    void abandonGroup() override {}

    std::string bytes;
    size_t at = 0;
    bool refuseWrites = false;
};

#endif
