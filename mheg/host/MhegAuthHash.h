// The hash file "auth.hash" of a directory of an interaction-channel server: the digests its
// files must have, or (digest count 0) the directory itself, whose files are then all accepted
// without a digest. Trusted only when one of its signature files verifies it
// (MhegAuthSignedDataProvider). All numbers big-endian:
//
//   digest count 2 bytes; when 0: path length 2 bytes (not 0) and the path, which must be the
//   final part of the hash file's own location; otherwise per item: digest type 1 byte (0 none,
//   2 SHA-1, 3 SHA-1 with prefix), name count 2 bytes (must be 1), name length 1 byte, the name,
//   and the digest (0 or 20 bytes).
//
// A file too short to hold its count does not parse: it vouches for nothing (an object without
// items would be taken for a directory entry and accept every file unchecked). A malformed first
// item makes the file unusable, a malformed later item ends the list.
#ifndef MHEG_HOST_MHEGAUTHHASH_H
#define MHEG_HOST_MHEGAUTHHASH_H

#include "mheg/host/MhegAuthObjects.h"

#include <vector>

class FileReference;
class MhegAuthSignedDataProvider;

class MhegAuthDigest {
public:
    enum Type { NotSet = 0, NoDigest = 1, SHA1 = 2, SHA1WithPrefix = 3 };

    MhegAuthDigest() = default;
    MhegAuthDigest(Type type, const unsigned char* bytes, unsigned length) { set(type, bytes, length); }
    MhegAuthDigest(const MhegAuthDigest& other) { *this = other; }
    MhegAuthDigest& operator=(const MhegAuthDigest& other);

    void set(Type type, const unsigned char* bytes, unsigned length);
    void setType(Type type) { m_type = type; }
    Type type() const { return m_type; }
    SecureStorageArrayRazidud_uint8& value() { return m_value; }
    const SecureStorageArrayRazidud_uint8& value() const { return m_value; }
    bool isValid() const { return m_type >= NoDigest && m_type <= SHA1WithPrefix && m_value.length() == size(m_type); }
    bool compare(Type type, const unsigned char* bytes, unsigned length) const;
    bool operator==(const MhegAuthDigest& other) const;
    bool operator!=(const MhegAuthDigest& other) const { return !(*this == other); }
    static unsigned size(Type type) { return type == SHA1 || type == SHA1WithPrefix ? 20 : 0; }

private:
    Type m_type = NotSet;
    SecureStorageArrayRazidud_uint8 m_value;
};

class MhegAuthHashItem {
public:
    MhegAuthHashItem() = default;
    MhegAuthHashItem(const std::string& name, const MhegAuthDigest& digest) : m_name(name), m_digest(digest) {}
    const std::string& name() const { return m_name; }
    const MhegAuthDigest& digest() const { return m_digest; }
    std::string& name() { return m_name; }
    MhegAuthDigest& digest() { return m_digest; }

private:
    std::string m_name;
    MhegAuthDigest m_digest;
};

class MhegAuthHash;

// Valid while the file is unchanged and its signature object is still valid.
class MhegAuthHashValidator : public MhegAuthObjectValidator {
public:
    bool initialise(MhegAuthHash& hash, const AnyDataBuffer& data, MhegAuthObjectProvider& signatures);
    bool validate(const AnyDataBuffer& data) override;
    void forceValidation() override;

private:
    MhegAuthHash* m_hash = nullptr;
    MhegAuthObjectProvider* m_signatures = nullptr;
};

class MhegAuthHash : public MhegAuthObjectBase {
public:
    explicit MhegAuthHash(const std::string& name) : MhegAuthObjectBase(name) {}
    unsigned itemCount() const { return static_cast<unsigned>(m_items.size()); }
    const MhegAuthHashItem* item(unsigned i) const { return i < m_items.size() ? &m_items[i] : nullptr; }
    const MhegAuthHashItem* find(const std::string& name) const;
    const std::string& path() const { return m_path; }
    const std::string& authSigId() const { return m_authSigId; }
    MhegAuthHashValidator& validator() override { return m_validator; }

    static const char* name() { return "auth.hash"; }
    // "auth.hash" in the file's source, origin and path; invalid for an invalid or relative one.
    static FileReference makePath(const FileReference& file);
    // Whether the path names the hash file's directory (its final part).
    static bool verifyPath(const std::string& hashName, const std::string& path);

private:
    friend class MhegAuthHashParser;
    std::vector<MhegAuthHashItem> m_items;
    std::string m_path;
    std::string m_authSigId;
    MhegAuthHashValidator m_validator;
};

class MhegAuthHashParser : public AnyMhegAuthObjectFactory {
public:
    MhegAuthHashParser(MhegAuthSignedDataProvider& data, MhegAuthObjectProvider& signatures) : m_data(data), m_signatures(signatures) {}
    AnyMhegAuthObject* create(const std::string& name, AnyMhegAuthObject* cached, Status* status) override;
    AnyMhegAuthObject* createObject(const std::string& name, const AnyDataBuffer& source, const std::string& signatureName);
    // The items of a count; false when the first fails (a later failure ends the list).
    static bool parseItems(MhegAuthSource& source, uint32_t count, std::vector<MhegAuthHashItem>& items);

private:
    MhegAuthSignedDataProvider& m_data;
    MhegAuthObjectProvider& m_signatures;
};

#endif
