// The work of the interaction channel's resident programs, apart from the engine's parameters:
// GetICStatus, ReturnData (a form POSTed to a server, its answer code and body kept),
// MeasureStreamPerformance (the speed of a ranged GET), SetHybridFileSystem (the "hybrid:"
// mapping), and GetCookie and SetCookie on the shared cookie store. The engine's program table reads the parameters, runs ReturnData and
// MeasureStreamPerformance on "resident_program_forker" and writes the outputs.
//
// Every transfer sends the channel's user agent, fetches only URLs the access rules allow,
// follows no redirect the rules refuse and trusts only the certificates of the provider given.
// A measurement ends after kMeasureTimeoutMs at the latest (and at libcurl's low-speed limit),
// so a server that stops sending never holds the program's thread: it reports -1.
//
// Threads: execute on the program's thread; stop from any thread (it cancels the transfer).
#ifndef MHEG_HOST_MHEGICPROGRAMS_H
#define MHEG_HOST_MHEGICPROGRAMS_H

#include "network/CurlEasyWrapper.h"
#include "network/CurlFormSimple.h"
#include "network/CurlMultiWrapper.h"
#include "utilities/AnyDataSink.h"

#include <atomic>
#include <string>

class AnyMhegFilesystemProvider;
class MhegIcAccessRules;
namespace Curl {
class AnyCertificateProvider;
}

class MhegIcGetICStatus {
public:
    // 0 usable, 1 not connected, 2 not available.
    static int status();
};

class MhegIcReturnData : private AnyDataSink {
public:
    MhegIcReturnData(const std::string& url, MhegIcAccessRules& rules, Curl::AnyCertificateProvider* certificates);
    ~MhegIcReturnData() override;

    // Makes the transfer; false while the channel is closed.
    bool initialise();
    void addPair(const std::string& name, const std::string& value) { m_form.add(name.c_str(), value.c_str()); }
    const char* form() const { return m_form.charArray(); }
    // The POST, to its end; the answer code is 0 when there was no answer.
    void execute();
    void stop() { m_easy.cancel(); }
    long responseCode() const { return m_responseCode; }
    const std::string& response() const { return m_response; }

private:
    void writeStart(unsigned, bool) override {}
    unsigned write(const void* bytes, unsigned n) override;

    std::string m_url;
    MhegIcAccessRules& m_rules;
    Curl::AnyCertificateProvider* m_certificates;
    Curl::EasyWrapper m_easy;
    bool m_ready = false;
    bool m_joined = false;
    Curl::FormSimple m_form;
    long m_responseCode = 0;
    std::string m_response;
};

class MhegIcMeasureStreamPerformance : private AnyDataSink, private Curl::AnyMultiClient {
public:
    enum { kMeasureTimeoutMs = 30000 };

    // maximum 0: the whole resource.
    MhegIcMeasureStreamPerformance(const std::string& url, int maximum, MhegIcAccessRules& rules,
                                   Curl::AnyCertificateProvider* certificates, unsigned timeoutMs = kMeasureTimeoutMs);
    ~MhegIcMeasureStreamPerformance() override = default;

    void execute();
    void stop();
    // Bytes per second, -1 when the measurement failed.
    int speed() const { return m_speed; }
    unsigned bytes() const { return m_count; }

private:
    void writeStart(unsigned, bool) override {}
    unsigned write(const void* bytes, unsigned n) override;
    void requestCompleted(Curl::EasyWrapper* transfer, Curl::Status status) override;
    bool measure();

    std::string m_url;
    int m_maximum;
    MhegIcAccessRules& m_rules;
    Curl::AnyCertificateProvider* m_certificates;
    unsigned m_timeoutMs;
    Curl::EasyWrapper m_easy;
    unsigned m_count = 0;
    bool m_budgetCancelled = false;
    std::atomic<bool> m_stopped{false};
    Curl::Status m_status = Curl::STATUS_FAILED;
    int m_speed = -1;
};

class MhegIcSetHybridFileSystem {
public:
    // Changes the mapping of the provider's hybrid file system: an empty path resets it to
    // "hybrid://" onto "DSM://" alone, an empty target list removes the path's entry, any other
    // list (references separated as the mapping table reads them) becomes the path's entry. False
    // without a hybrid file system or when the table refuses the change.
    static bool execute(AnyMhegFilesystemProvider* provider, const std::string& path, const std::string& targets);
};

class MhegIcCookies {
public:
    enum { kLastDate = 65442, kMjdOf1970 = 40587 };
    // The identifier is "name,domain/path". False for an empty identifier; found false (and the
    // other outputs untouched) for an unknown cookie.
    static bool getCookie(const std::string& identifier, bool* found, int* expiryDate, std::string* value, bool* secure);
    // The expiry is a Modified Julian Date 0..65442, 0 meaning 65442 (2038-01-19); false outside
    // that range or for an empty identifier. An identifier that does not parse stores nothing.
    static bool setCookie(const std::string& identifier, int expiryDate, const std::string& value, bool secure);
};

#endif
