// The decryption data of interaction-channel streams. A stream's HTTP response names its keys in
// a header "X-Keys: " or names a key file holding them in a header "X-KeyLocation: ". Key text
// (the header's value, or the whole key file) is colon-separated fields in groups of four, one
// group per PID:
//
//   <pid, decimal>:<IV, base64>:<odd key, base64>:<even key, base64>[:<next pid>:...]
//
// An entry is valid when the IV and both keys are 16 bytes each. Empty fields, and fields that
// are not base64, are skipped (the next field takes their place). Whatever a header carries has
// the priority of the response it came in: its redirect count, so that a later response of a
// redirect chain outranks an earlier one.
//
// MhegIcsXKeys is the key store (its own lock; the source thread parses into it while the player
// and the media player read it). Pointers it returns stay valid until its entries are replaced or
// cleared.
#ifndef MHEG_HOST_MHEGICSXKEYS_H
#define MHEG_HOST_MHEGICSXKEYS_H

#include "utilities/ZidadMutex.h"

#include <string>
#include <vector>

class AnyMhegIcsXKeyData {
public:
    virtual int numberOfPids() const = 0;
    virtual bool getPids(int* pids) const = 0;
    virtual bool getIV(int pid, const char** bytes, int* length) const = 0;
    virtual bool getEvenKey(int pid, const char** bytes, int* length) const = 0;
    virtual bool getOddKey(int pid, const char** bytes, int* length) const = 0;
    // Every PID and the keys of the first, taken at one moment: the getters above hand out a
    // count and pointers that a header or key file parsed meanwhile on another thread changes.
    virtual bool copyKeys(std::vector<int>& pids, std::string& iv, std::string& oddKey, std::string& evenKey) const = 0;
    virtual ~AnyMhegIcsXKeyData() {}
};

class MhegIcsXKeys : public AnyMhegIcsXKeyData {
public:
    enum { kKeyLength = 16 };
    struct XData {
        bool valid = false;
        int pid = 0;
        std::string iv;
        std::string evenKey;
        std::string oddKey;
    };

    bool initialise() { return m_lock.initialise(); }
    void destroy();

    // Entries are held.
    bool isAvailable() const;
    // A valid entry of that PID (of any PID for -1) is held.
    bool isValid(int pid) const;
    // The next entry stored replaces all held ones.
    void prepareForNewKeyData();
    // Appends entry (moved out of the caller's) and takes its priority.
    void takeOwnership(XData& entry, int priority);
    int getPriority() const;
    void clearXKeyList();

    int numberOfPids() const override;
    bool getPids(int* pids) const override;
    bool copyKeys(std::vector<int>& pids, std::string& iv, std::string& oddKey, std::string& evenKey) const override;
    bool getIV(int pid, const char** bytes, int* length) const override;
    bool getEvenKey(int pid, const char** bytes, int* length) const override;
    bool getOddKey(int pid, const char** bytes, int* length) const override;

private:
    bool get(int pid, std::string XData::*field, const char** bytes, int* length) const;

    mutable ZidadMutex m_lock;
    bool m_replace = false;
    int m_priority = 0;
    std::vector<XData> m_entries;
};

// Base64 (one line, "=" fill at the end; trailing white space and line ends ignored) of length
// characters into out, which has room for length bytes: the bytes made, 0 or less on failure.
int unbase64(const char* text, int length, unsigned char* out);

class MhegIcsXKeysParser {
public:
    // Key text into the store; true when the text ended after complete groups and the store
    // holds entries.
    bool parse(MhegIcsXKeys& keys, const char* text, int priority);
};

// The value of a response header line "Name: value" named name in any case (the spaces and tabs
// after the colon skipped), or null for a line of another name.
const char* mhegIcsHeaderValue(const char* line, const char* name);

// "X-Keys: <key text>" lines of a response.
class MhegIcsXKeysHeaderParser {
public:
    MhegIcsXKeysHeaderParser(MhegIcsXKeys& keys, MhegIcsXKeysParser& parser) : m_keys(keys), m_parser(parser) {}
    bool parseHeader(const char* line, int priority);

private:
    MhegIcsXKeys& m_keys;
    MhegIcsXKeysParser& m_parser;
};

// The key file's URL, from the last "X-KeyLocation: " line, with its priority.
class MhegIcsXKeyLocation {
public:
    bool initialise() { return m_lock.initialise(); }
    void write(const char* text, int priority);
    bool isAvailable() const;
    std::string getUrl() const;
    int getPriority() const;
    void clear();

private:
    mutable ZidadMutex m_lock;
    std::string m_url;
    int m_priority = 0;
};

class MhegIcsXKeyLocationHeaderParser {
public:
    explicit MhegIcsXKeyLocationHeaderParser(MhegIcsXKeyLocation& location) : m_location(location) {}
    bool parseHeader(const char* line, int priority);

private:
    MhegIcsXKeyLocation& m_location;
};

#endif
