#include "dsmcc_src/BIOP_Directory.h"

#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/DSMCC_Visitor.h"
#include "dsmcc_src/FileRequest.h"
#include "slx/core/BitReader.h"

#include <sys/stat.h>

unsigned BIOP_Directory::bucketOf(const std::string& name) {
    unsigned h = 0;
    for (char c : name) h = h * 31u + unsigned(int(static_cast<signed char>(c)));
    return h % BUCKETS;
}

void BIOP_Directory::ClearLists() {
    for (unsigned i = 0; i < BUCKETS; ++i) {
        m_directories[i].clear();
        m_others[i].clear();
    }
}

bool BIOP_Directory::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    ClearLists();
    if (!m_header.LoadsFromStream(bytes, length)) return false;
    BitReader message(bytes, m_header.GetMessageLength());
    message.seek(m_header.GetPayloadStart());
    m_bodyLength = message.getUInt32();
    BitReader body = message.getReaderWithLength(m_bodyLength);
    m_bindingsCount = body.getUInt16();
    if (message.error() || body.error()) return false;
    for (unsigned i = 0; i < m_bindingsCount; ++i) {
        std::unique_ptr<Directory_Binding> binding(new Directory_Binding(m_carousel));
        if (!binding->LoadsFromStream(body.current(), body.remaining())) {
            ClearLists();
            return false;
        }
        body.skip(binding->GetPayloadStart());
        if (!binding->IsValid()) continue;  // a name that cannot stand in a path
        Bucket* table = binding->GetKind() == BIOP_DIRECTORY ? m_directories : m_others;
        table[bucketOf(binding->name())].push_back(std::move(binding));
    }
    setLoaded(true);
    return true;
}

Directory_Binding* BIOP_Directory::find(const std::string& name) const {
    unsigned bucket = bucketOf(name);
    for (const Bucket* table : {&m_directories[bucket], &m_others[bucket]}) {
        // The newest binding of a name is the one found.
        for (auto it = table->rbegin(); it != table->rend(); ++it) {
            if ((*it)->name() == name) return it->get();
        }
    }
    return nullptr;
}

bool BIOP_Directory::OpenFile(FileRequest& request) {
    const char* fragment = request.GetNextNameFragment();
    if (fragment != nullptr) {
        Directory_Binding* binding = find(fragment);
        if (binding == nullptr) {
            request.SetErrorCode(DSMCC_ERROR_NOT_BOUND);
            return false;
        }
        return binding->OpenFile(request);
    }
    std::string listing = buildContents();
    request.setObjectList(quolt::String(listing.data(), unsigned(listing.size())));
    request.SetDataPtr(reinterpret_cast<const unsigned char*>(request.getObjectList().charArray()));
    request.SetFileSize(request.getObjectList().length());
    request.SetErrorCode(DSMCC_NO_ERROR);
    return true;
}

void BIOP_Directory::appendList(const Bucket (&table)[BUCKETS], std::string& out) const {
    for (unsigned b = BUCKETS; b-- > 0;) {
        for (const auto& binding : table[b]) {
            if (!out.empty()) out += ',';
            out += binding->name();
        }
    }
}

std::string BIOP_Directory::buildContents() const {
    std::string out;
    appendList(m_directories, out);
    appendList(m_others, out);
    return out;
}

bool BIOP_Directory::DumpAllObjectsToFile(const BIOP_ID&, const std::string& path, ObjectPath& onPath) {
    mkdir(path.c_str(), 0755);
    bool result = true;
    for (const Bucket* table : {m_directories, m_others}) {
        for (unsigned b = BUCKETS; b-- > 0;) {
            for (const auto& binding : table[b]) result = binding->DumpAllObjectsToFile(path, onPath);
        }
    }
    return result;
}

bool BIOP_Directory::Accept(DSMCC_Visitor& visitor) {
    if (!visitor.Visit(*this)) return false;
    for (const Bucket* table : {m_directories, m_others}) {
        for (unsigned b = 0; b < BUCKETS; ++b) {
            for (const auto& binding : table[b]) {
                if (!binding->Accept(visitor)) return false;
            }
        }
    }
    return true;
}
