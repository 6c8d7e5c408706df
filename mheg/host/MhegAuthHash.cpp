#include "mheg/host/MhegAuthHash.h"

#include "mheg/host/MhegAuthSig.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("mheg_auth_hash", false);

// ---- MhegAuthDigest ----

MhegAuthDigest& MhegAuthDigest::operator=(const MhegAuthDigest& other) {
    if (this != &other) set(other.m_type, other.m_value.data(), other.m_value.length());
    return *this;
}

void MhegAuthDigest::set(Type type, const unsigned char* bytes, unsigned length) {
    m_type = type;
    if (bytes == nullptr || length == 0) {
        m_value.clear();
    } else {
        m_value.assign(bytes, length);
    }
}

bool MhegAuthDigest::compare(Type type, const unsigned char* bytes, unsigned length) const {
    return type == m_type && type != NotSet && bytes != nullptr && m_value.data() != nullptr && length == m_value.length() &&
           std::memcmp(bytes, m_value.data(), length) == 0;
}

bool MhegAuthDigest::operator==(const MhegAuthDigest& other) const {
    return m_type == other.m_type && m_value.length() == other.m_value.length() &&
           (m_value.length() == 0 || std::memcmp(m_value.data(), other.m_value.data(), m_value.length()) == 0);
}

// ---- MhegAuthHash ----

const MhegAuthHashItem* MhegAuthHash::find(const std::string& name) const {
    for (const MhegAuthHashItem& item : m_items)
        if (item.name() == name) return &item;
    return nullptr;
}

FileReference MhegAuthHash::makePath(const FileReference& file) {
    if (!file.isValid() || file.isRelative()) return FileReference::invalid;
    return FileReference(file.source(), file.origin(), file.path(false), name());
}

bool MhegAuthHash::verifyPath(const std::string& hashName, const std::string& path) {
    const std::string suffix = name();
    if (hashName.size() <= suffix.size() || hashName.compare(hashName.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    std::string wanted = path;
    if (!wanted.empty() && wanted.back() == '/') wanted.pop_back();
    if (wanted.empty()) return false;
    // The directory part ends with the "/" before "auth.hash".
    size_t slash = hashName.size() - suffix.size() - 1;
    if (hashName[slash] != '/' || wanted.size() > slash) return false;
    size_t start = slash - wanted.size();
    if (hashName.compare(start, wanted.size(), wanted) != 0) return false;
    return start == 0 || hashName[start - 1] == '/';
}

// ---- MhegAuthHashValidator ----

bool MhegAuthHashValidator::initialise(MhegAuthHash& hash, const AnyDataBuffer& data, MhegAuthObjectProvider& signatures) {
    if (!MhegAuthObjectValidator::initialise(hash.id(), data)) return false;
    m_hash = &hash;
    m_signatures = &signatures;
    return true;
}

bool MhegAuthHashValidator::validate(const AnyDataBuffer& data) {
    if (m_hash == nullptr || m_signatures == nullptr || !isUnchanged(data)) return false;
    MhegAuthObjectProvider::Status status = MhegAuthObjectProvider::OtherFailure;
    AnyMhegAuthObject* signature = m_signatures->get(m_hash->authSigId(), &status);
    m_signatures->release(signature);
    return status == MhegAuthObjectProvider::Valid;
}

void MhegAuthHashValidator::forceValidation() {
    MhegAuthObjectValidator::forceValidation();
    if (m_hash != nullptr && m_signatures != nullptr) m_signatures->forceValidation(m_hash->authSigId());
}

// ---- MhegAuthHashParser ----

AnyMhegAuthObject* MhegAuthHashParser::create(const std::string& name, AnyMhegAuthObject* cached, Status* status) {
    std::string signatureName;
    const AnyDataBuffer* data = m_data.getWithSignature(name, signatureName);
    // A hash file without its signature file is no data.
    AnyMhegAuthObject* result = reuseOrCreate(signatureName.empty() ? nullptr : data, cached, status,
                                              [&](const AnyDataBuffer& bytes) { return createObject(name, bytes, signatureName); });
    m_data.release();
    return result;
}

AnyMhegAuthObject* MhegAuthHashParser::createObject(const std::string& name, const AnyDataBuffer& data, const std::string& signatureName) {
    std::unique_ptr<MhegAuthHash> hash(new MhegAuthHash(name));
    if (!hash->m_validator.initialise(*hash, data, m_signatures)) return nullptr;
    MhegAuthSource source(data);
    uint32_t count = 0;
    if (!MhegAuthParserBase::parse_uimsbf(source, count, 2)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s: too short for its count\n", name.c_str()));
        return nullptr;
    }
    if (count > 0) {
        if (!parseItems(source, count, hash->m_items)) return nullptr;
    } else {
        uint32_t length = 0;
        if (!MhegAuthParserBase::parse_uimsbf(source, length, 2) || length == 0 || source.remaining() < length) return nullptr;
        std::string path(reinterpret_cast<const char*>(source.here()), length);
        if (!MhegAuthHash::verifyPath(name, path)) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("%s: names another directory\n", name.c_str()));
            return nullptr;
        }
        hash->m_path = path;
    }
    hash->m_authSigId = signatureName;
    return hash.release();
}

bool MhegAuthHashParser::parseItems(MhegAuthSource& source, uint32_t count, std::vector<MhegAuthHashItem>& items) {
    items.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t code = 0, names = 0, length = 0;
        MhegAuthDigest::Type type = MhegAuthDigest::NotSet;
        bool ok = MhegAuthParserBase::parse_uimsbf(source, code, 1);
        if (ok) {
            switch (code) {
            case 0: type = MhegAuthDigest::NoDigest; break;
            case 2: type = MhegAuthDigest::SHA1; break;
            case 3: type = MhegAuthDigest::SHA1WithPrefix; break;
            default: ok = false;
            }
        }
        ok = ok && MhegAuthParserBase::parse_uimsbf(source, names, 2) && names == 1;
        ok = ok && MhegAuthParserBase::parse_uimsbf(source, length, 1) && source.remaining() >= length;
        std::string name;
        if (ok) {
            name.assign(reinterpret_cast<const char*>(source.here()), length);
            source.skip(length);
        }
        unsigned size = MhegAuthDigest::size(type);
        ok = ok && source.remaining() >= size;
        if (ok) {
            MhegAuthDigest digest(type, source.here(), size);
            source.skip(size);
            ok = digest.isValid();
            if (ok) items.emplace_back(name, digest);
        }
        if (!ok) return !items.empty();
    }
    return true;
}
