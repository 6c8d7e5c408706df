// Helpers of the object carousel tests: a byte writer with builders of DSM-CC sections, IORs and
// BIOP messages, and a carousel that stands in for the session's (AnyModuleCarousel): one module
// assembler per PID, the DII-to-DDB table, and a record of what the modules asked of it.
#ifndef TESTS_DSMCC_SRC_DSMCCTESTCAROUSEL_H
#define TESTS_DSMCC_SRC_DSMCCTESTCAROUSEL_H

#include "dsmcc_src/AnyModuleAction.h"
#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/DSMCC_Visitor.h"
#include "dsmcc_src/FileRequest.h"
#include "dsmcc_src/Module.h"
#include "dsmcc_src/ModuleAssembler.h"
#include "utilities/QuoltCrc.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace dsmcctest {

typedef std::vector<unsigned char> Bytes;

// A big-endian byte writer.
class Writer {
public:
    Writer& u8(unsigned v) {
        m_bytes.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Writer& u16(unsigned v) { return u8(v >> 8).u8(v); }
    Writer& u24(unsigned v) { return u8(v >> 16).u16(v); }
    Writer& u32(unsigned v) { return u16(v >> 16).u16(v); }
    Writer& bytes(const Bytes& b) {
        m_bytes.insert(m_bytes.end(), b.begin(), b.end());
        return *this;
    }
    Writer& text(const std::string& s) {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    const Bytes& get() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

// A DSM-CC section (table 0x3B for DSI and DII, 0x3C for DDB) around a message, with its CRC.
inline Bytes section(unsigned messageId, unsigned transactionId, const Bytes& body, unsigned extension = 0) {
    Writer message;
    message.u8(0x11).u8(0x03).u16(messageId).u32(transactionId).u8(0xFF).u8(0).u16(unsigned(body.size())).bytes(body);
    unsigned tableId = messageId == 0x1003 ? 0x3C : 0x3B;
    unsigned length = unsigned(message.size()) + 5 + 4;
    Writer s;
    s.u8(tableId).u16(0xB000 | length).u16(extension).u8(0xC1).u8(0).u8(0).bytes(message.get());
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s.get().data(), unsigned(s.size()));
    s.u32(unsigned(crc));
    return s.get();
}

// Gives each cut of whole (its first n bytes, for every n below its size, or below length when
// given) to load in a buffer of exactly n bytes, so that ASan sees any read past the end. Returns
// the first n whose cut loaded, -1 when none did.
template <class Load>
int firstCutThatLoads(const Bytes& whole, Load load, size_t length = 0) {
    size_t end = length != 0 ? length : whole.size();
    for (size_t n = 0; n < end; ++n) {
        std::unique_ptr<unsigned char[]> cut(new unsigned char[n]);
        std::copy(whole.begin(), whole.begin() + n, cut.get());
        if (load(cut.get(), unsigned(n))) return int(n);
    }
    return -1;
}

// A BIOP profile IOR of one object.
inline Bytes ior(unsigned carouselId, unsigned moduleId, const Bytes& key, unsigned associationTag,
                 unsigned timeoutUs = 0xFFFFFFFF, const std::string& type = "fil") {
    Writer binder;
    binder.u8(1).u16(0).u16(0x0016).u16(associationTag).u8(10).u16(1).u32(0x80000000).u32(timeoutUs);
    Writer location;
    location.u32(carouselId).u16(moduleId).u8(1).u8(0).u8(unsigned(key.size())).bytes(key);
    Writer profile;
    profile.u8(0).u8(2).u32(0x49534F50).u8(unsigned(location.size())).bytes(location.get());
    profile.u32(0x49534F40).u8(unsigned(binder.size())).bytes(binder.get());
    Writer w;
    w.u32(4).text(type).u8(0).u32(1).u32(0x49534F06).u32(unsigned(profile.size())).bytes(profile.get());
    return w.get();
}

// The body of a DSI naming the service gateway by its IOR.
inline Bytes dsiBody(const Bytes& gatewayIor) {
    Writer w;
    for (int i = 0; i < 20; ++i) w.u8(0xFF);
    w.u16(0);  // compatibility descriptor
    w.u16(unsigned(gatewayIor.size()) + 4).bytes(gatewayIor).u8(0).u8(0).u16(0);
    return w.get();
}

struct ModuleEntry {
    unsigned id;
    unsigned size;
    unsigned version;
    unsigned associationTag;
    bool compressed;
    unsigned originalSize;
    unsigned timeoutUs;
};

// The body of a DII of object carousels.
inline Bytes diiBody(unsigned downloadId, unsigned blockSize, const std::vector<ModuleEntry>& modules) {
    Writer w;
    w.u32(downloadId).u16(blockSize).u8(0).u8(0).u32(0).u32(0).u16(0).u16(unsigned(modules.size()));
    for (const ModuleEntry& m : modules) {
        Writer info;
        info.u32(m.timeoutUs).u32(0).u32(0).u8(1).u16(0).u16(0x0017).u16(m.associationTag).u8(0);
        if (m.compressed) info.u8(7).u8(0x09).u8(5).u8(8).u32(m.originalSize);
        else info.u8(0);
        w.u16(m.id).u32(m.size).u8(m.version).u8(unsigned(info.size())).bytes(info.get());
    }
    w.u16(0);
    return w.get();
}

inline Bytes ddbBody(unsigned moduleId, unsigned version, unsigned blockNumber, const Bytes& data) {
    Writer w;
    w.u16(moduleId).u8(version).u8(0xFF).u16(blockNumber).bytes(data);
    return w.get();
}

// A BIOP message: header with key, kind, object info, and a body (after messageBody_length).
inline Bytes biopMessage(const Bytes& key, const std::string& kind, const Bytes& objectInfo, const Bytes& body) {
    Writer rest;
    rest.u8(unsigned(key.size())).bytes(key).u32(4).text(kind).u8(0).u16(unsigned(objectInfo.size())).bytes(objectInfo);
    rest.u8(0).u32(unsigned(body.size())).bytes(body);
    Writer w;
    w.text("BIOP").u8(1).u8(0).u8(0).u8(0).u32(unsigned(rest.size())).bytes(rest.get());
    return w.get();
}

inline Bytes fileMessage(const Bytes& key, const std::string& content) {
    Writer info, body;
    info.u32(0).u32(unsigned(content.size()));
    body.u32(unsigned(content.size())).text(content);
    return biopMessage(key, "fil", info.get(), body.get());
}

// A file message whose content length claims more bytes than its body holds.
inline Bytes falseLengthFileMessage(const Bytes& key, const std::string& content, unsigned claimed) {
    Writer info, body;
    info.u32(0).u32(claimed);
    body.u32(claimed).text(content);
    return biopMessage(key, "fil", info.get(), body.get());
}

// One binding; the name is written with its zero byte unless raw says otherwise.
inline Bytes binding(const std::string& name, const std::string& kind, const Bytes& target, bool raw = false) {
    Writer w;
    std::string id = raw ? name : name + std::string(1, '\0');
    w.u8(1).u8(unsigned(id.size())).text(id).u8(4).text(kind).u8(0).u8(0).bytes(target).u16(0);
    return w.get();
}

inline Bytes directoryMessage(const Bytes& key, const std::vector<Bytes>& bindings, const std::string& kind = "dir") {
    Writer body;
    body.u16(unsigned(bindings.size()));
    for (const Bytes& b : bindings) body.bytes(b);
    return biopMessage(key, kind, Bytes(), body.get());
}

// A stream event object: names (given with their length byte as written) and ids.
inline Bytes streamEventMessage(const Bytes& key, const std::vector<std::string>& names, const std::vector<unsigned>& ids,
                                unsigned programTag = 0x10) {
    Writer info, body;
    info.u8(0).u32(0).u32(0).u8(0).u8(0).u8(0).u16(unsigned(names.size()));
    for (const std::string& n : names) info.u8(unsigned(n.size())).text(n);
    body.u8(2).u16(0).u16(0x0019).u16(programTag).u8(0).u16(0).u16(0x000C).u16(0x11).u8(0);
    body.u8(unsigned(ids.size()));
    for (unsigned id : ids) body.u16(id);
    return biopMessage(key, "ste", info.get(), body.get());
}

// One module that is a whole carousel: the gateway (key 1) binding "ok" (key 2, a good file) and
// "bad" (key 3, a file whose length is false), on the association tag given.
inline Bytes goodAndFalseFileModule(unsigned associationTag) {
    Writer w;
    w.bytes(directoryMessage({0, 0, 0, 1},
                             {binding("ok", "fil", ior(1, 1, {0, 0, 0, 2}, associationTag)),
                              binding("bad", "fil", ior(1, 1, {0, 0, 0, 3}, associationTag))},
                             "srg"));
    w.bytes(fileMessage({0, 0, 0, 2}, "the good file's bytes"));
    w.bytes(falseLengthFileMessage({0, 0, 0, 3}, "short", 0x7FFF0000));
    return w.get();
}

// Stands in for the session's carousel: an assembler per PID (association tag = PID), the
// DII-to-DDB table and the service gateway; records requests.
class TestCarousel : public AnyModuleCarousel {
public:
    explicit TestCarousel(CacheManager& cache, unsigned carouselType = 4, unsigned carouselId = 1)
        : m_cache(cache), m_type(carouselType), m_carouselId(carouselId) {
        m_cache.attach(this);
    }
    ~TestCarousel() override { m_cache.attach(nullptr); }

    ModuleAssembler& assembler(unsigned pid) {
        std::unique_ptr<ModuleAssembler>& a = m_assemblers[pid];
        if (!a) a.reset(new ModuleAssembler(*this, m_cache, pid, m_type, m_carouselId));
        return *a;
    }
    unsigned feed(unsigned pid, const Bytes& s) { return assembler(pid).AcceptNewSection(s.data(), unsigned(s.size())); }
    unsigned feed(unsigned pid, const unsigned char* data, unsigned length) {
        return assembler(pid).AcceptNewSection(data, length);
    }

    Module* findModule(unsigned moduleId, unsigned pid) override {
        auto a = m_assemblers.find(pid);
        return a == m_assemblers.end() ? nullptr : a->second->FindModule(moduleId);
    }
    Module* createModule(unsigned moduleId, unsigned pid) override { return assembler(pid).CreateModule(moduleId); }
    void requestModule(unsigned moduleId, unsigned pid, bool, unsigned) override {
        requestedModules.push_back(std::make_pair(moduleId, pid));
    }
    void requestDII(unsigned moduleId, unsigned diiPid, bool, unsigned) override {
        requestedDIIs.push_back(std::make_pair(moduleId, diiPid));
    }
    bool isModuleWanted(unsigned moduleId, unsigned pid) override {
        for (const auto& w : wanted) {
            if (w.first == moduleId && w.second == pid) return true;
        }
        return false;
    }
    void gotModule(unsigned moduleId, unsigned pid, bool) override { completed.push_back(std::make_pair(moduleId, pid)); }
    void gotControlSection(bool* found) override {
        if (found != nullptr) *found = false;
    }
    void setToControlMode() override {}
    void requestModuleAction(unsigned moduleId, unsigned pid, AnyModuleAction* action) override {
        actions.push_back(std::make_tuple(moduleId, pid, std::unique_ptr<AnyModuleAction>(action)));
    }
    void mapDIIPidtoModulePid(unsigned diiPid, unsigned moduleId, unsigned modulePid, unsigned timeoutMs) override {
        m_table[std::make_pair(diiPid, moduleId)] = std::make_pair(modulePid, timeoutMs);
    }
    bool getModuleDetailsFromDIIPid(unsigned diiPid, unsigned moduleId, unsigned* modulePid, unsigned* timeoutMs) override {
        auto e = m_table.find(std::make_pair(diiPid, moduleId));
        if (e == m_table.end()) return false;
        if (modulePid != nullptr) *modulePid = e->second.first;
        if (timeoutMs != nullptr) *timeoutMs = e->second.second;
        return true;
    }
    unsigned getDIIPidFromModulePid(unsigned moduleId, unsigned modulePid) override {
        for (const auto& e : m_table) {
            if (e.first.second == moduleId && e.second.first == modulePid) return e.first.first;
        }
        return 0;
    }
    void setServiceGateway(const BIOP_ID& gateway) override { m_gateway.reset(new BIOP_ID(gateway)); }
    const BIOP_ID* getServiceGateway() const override { return m_gateway.get(); }
    void setCarouselMounted(unsigned type) override { mountedType = type; }
    // The PMT's association tags: a tag given here, else a tag equal to a PID of an assembler.
    unsigned getPidFromAssociationTag(unsigned tag) override {
        auto a = associations.find(tag);
        if (a != associations.end()) return a->second;
        return m_assemblers.count(tag) != 0 ? tag : 0x2000;
    }
    bool getDvbServiceFromAssociationTag(unsigned tag, DIRU_DVBService& service) override {
        service = DIRU_DVBService{1, 2, 3, int(tag)};
        return true;
    }
    AnyBiopHeaderContextParser* biopHeaderContextParser() override { return nullptr; }
    void visitCache(DSMCC_Visitor& visitor) override {
        for (auto& a : m_assemblers) a.second->Accept(visitor);
    }
    void setCarouselToTargetedMode() override { ++targetedModeCalls; }
    void reportError(unsigned event, unsigned detail) override { errors.push_back(std::make_pair(event, detail)); }

    // Opens a path from the service gateway as the carousel's openFile does.
    bool open(FileRequest& request) {
        if (!m_gateway || !m_gateway->IsValid()) return false;
        request.ResetNameFragment();
        BIOP_ID gateway = *m_gateway;
        return gateway.OpenFile(request, 0);
    }
    // Gives up a file the request opened.
    static void close(FileRequest& request) {
        BIOP_File* file = request.takeFilePtr();
        if (file != nullptr && file->GetModule() != nullptr) file->GetModule()->informCloseFile(file);
        delete file;
    }

    std::map<unsigned, std::unique_ptr<ModuleAssembler>>& assemblers() { return m_assemblers; }

    std::vector<std::pair<unsigned, unsigned>> requestedModules, requestedDIIs, completed, wanted, errors;
    std::vector<std::tuple<unsigned, unsigned, std::unique_ptr<AnyModuleAction>>> actions;
    std::map<unsigned, unsigned> associations;  // association tag -> PID
    unsigned mountedType = 0;
    unsigned targetedModeCalls = 0;

private:
    CacheManager& m_cache;
    unsigned m_type;
    unsigned m_carouselId;
    std::map<unsigned, std::unique_ptr<ModuleAssembler>> m_assemblers;
    std::map<std::pair<unsigned, unsigned>, std::pair<unsigned, unsigned>> m_table;
    std::unique_ptr<BIOP_ID> m_gateway;
};

// One module of a hand-made carousel: its id and bytes, and the size its DII announces when
// compressed (0: the true size).
struct ModuleContent {
    unsigned id;
    Bytes bytes;
    bool compress;
    unsigned announcedSize;
};

// The sections that broadcast a hand-made carousel with the association tag: a DII describing
// the modules, their DDB blocks, and a DSI naming the gateway (module gatewayModule, key
// gatewayKey) in the carousel carouselId.
inline std::vector<Bytes> carouselSections(unsigned associationTag, const std::vector<ModuleContent>& modules,
                                           unsigned gatewayModule, const Bytes& gatewayKey, unsigned blockSize = 4066,
                                           unsigned version = 1, unsigned carouselId = 1) {
    std::vector<Bytes> out;
    std::vector<ModuleEntry> entries;
    std::vector<Bytes> payloads;
    for (const ModuleContent& m : modules) {
        Bytes payload = m.bytes;
        if (m.compress) {
            uLongf length = compressBound(uLong(m.bytes.size()));
            payload.resize(length);
            compress2(payload.data(), &length, m.bytes.data(), uLong(m.bytes.size()), 9);
            payload.resize(length);
        }
        unsigned original = m.announcedSize != 0 ? m.announcedSize : unsigned(m.bytes.size());
        entries.push_back(ModuleEntry{m.id, unsigned(payload.size()), version, associationTag, m.compress, original, 5000000});
        payloads.push_back(payload);
    }
    out.push_back(section(0x1002, 0x80010002, diiBody(1, blockSize, entries)));
    for (size_t i = 0; i < modules.size(); ++i) {
        const Bytes& payload = payloads[i];
        for (size_t offset = 0, n = 0; offset < payload.size() || n == 0; offset += blockSize, ++n) {
            size_t end = std::min(payload.size(), offset + blockSize);
            out.push_back(section(0x1003, 1, ddbBody(modules[i].id, version, unsigned(n),
                                                     Bytes(payload.begin() + offset, payload.begin() + end))));
            if (end == payload.size()) break;
        }
    }
    out.push_back(section(0x1006, 0x80000002, dsiBody(ior(carouselId, gatewayModule, gatewayKey, associationTag, 0, "srg"))));
    return out;
}

// Broadcasts a carousel on pid (association tag = pid) to the test carousel.
inline void publish(TestCarousel& carousel, unsigned pid, const std::vector<ModuleContent>& modules,
                    unsigned gatewayModule, const Bytes& gatewayKey, unsigned blockSize = 4066, unsigned version = 1) {
    carousel.assembler(pid).setBootPid(true);
    for (const Bytes& s : carouselSections(pid, modules, gatewayModule, gatewayKey, blockSize, version)) carousel.feed(pid, s);
}

}  // namespace dsmcctest

#endif
