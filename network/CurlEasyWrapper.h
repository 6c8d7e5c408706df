// Curl::EasyWrapper: the system's one kind of HTTP(S) client transfer, over one libcurl easy
// handle. Every request gets the same option set: progress call-back with cancel, pause and
// resume; header and body call-backs into data sinks; connect and low-speed time-outs; TLS with a
// fixed strong cipher list (TLS 1.2 at least) and a trust store filled only from the certificate
// provider; redirects decided by a permission object; every URL checked by an access permission;
// transfers and redirects only over http and https. libcurl's codes come back as Curl::Status.
//
// A transfer runs synchronously (get, post, perform) or is prepared and handed to a set of
// concurrent transfers (Curl::MultiWrapper). libcurl's global initialisation (Curl::Wrapper) is
// the owner's business before the first create.
//
// Threads: the transfer and all its call-backs run on the thread that calls perform (or the
// owning set's perform). cancel, pause, resume and setConnectionTimeout may be called from any
// thread: they only set flags under the wrapper's mutex, acted on at libcurl's next progress
// call-back on the transfer thread.
#ifndef NETWORK_CURLEASYWRAPPER_H
#define NETWORK_CURLEASYWRAPPER_H

#include "network/CurlAnyCertificateProvider.h"
#include "network/CurlAnyHttpRedirectPermission.h"
#include "network/CurlAnyTimeSource.h"
#include "network/CurlAnyURLAccessPermission.h"
#include "network/CurlStatus.h"
#include "network/CurlStringList.h"
#include "utilities/AnyDataSink.h"
#include "utilities/ZidadMutex.h"

#include <cstddef>
#include <curl/curl.h>

namespace Curl {

class Cookie;
class Share;

class EasyWrapper {
public:
    enum : long {
        DEFAULT_CONNECT_TIMEOUT_S = 35,
        LOW_SPEED_TIME_S = 35,
        LOW_SPEED_LIMIT_BYTES_PER_S = 1024,
        LIBRARY_MAX_REDIRECTS = 10
    };
    // The cipher suites every TLS connection may use, and its lowest protocol version.
    static const char* const kCipherList;
    // The only protocols a transfer or a redirect may use.
    static const char* const kProtocols;

    EasyWrapper();
    ~EasyWrapper();
    EasyWrapper(const EasyWrapper&) = delete;
    EasyWrapper& operator=(const EasyWrapper&) = delete;

    // Clears the request flags; makes the handle when there is none. Whether a handle exists.
    bool create();
    void destroy();

    void* easyHandle() const;
    bool setPrivateData(void* data);
    void* getPrivateData() const;
    static void* getPrivateData(void* handle);

    // Request header lines: the wrapper keeps its own copy, alive while it lives.
    bool setHeaders(const StringList* headers);
    bool copyHeaders(const StringList* headers);
    bool addHeader(const char* line);
    bool addHeader(const char* name, const char* value);
    bool clearHeaders();

    void setTrustedCertProvider(AnyCertificateProvider* provider) { m_certificateProvider = provider; }
    // The clock of every certificate check; null leaves OpenSSL's own.
    static void setTimeSource(AnyTimeSource* source);
    bool setURLAccessRestrictions(AnyURLAccessPermission* permission);
    bool setRedirectHandling(HttpRedirectHandling handling, AnyHttpRedirectPermission* permission,
                             HttpRedirectCallbackHandling callbackHandling);
    // Applied at the next reset.
    void setConnectionTimeout(long seconds);
    bool enableLowSpeedTimeout(bool enable);
    bool setLowSpeedTimeout(long seconds, long bytesPerSecond);

    bool reset();
    // A GET (a HEAD when no body sink is given) of url, scheme and host lower-cased.
    bool prepareGet(const char* url, const StringList* headers, AnyDataSink* headerSink, AnyDataSink* bodySink);
    // A POST of the caller's bytes, which must stay valid until the transfer ends; never followed
    // by libcurl.
    bool preparePost(const char* url, const StringList* headers, const void* data, unsigned int length,
                     AnyDataSink* headerSink, AnyDataSink* bodySink);
    Status perform(long* responseCode);
    Status get(const char* url, const StringList* headers, long* responseCode, AnyDataSink* headerSink,
               AnyDataSink* bodySink);
    Status post(const char* url, const StringList* headers, const void* data, unsigned int length, long* responseCode,
                AnyDataSink* headerSink, AnyDataSink* bodySink);

    long getResponseCode() const;
    const char* getRedirectURL() const;
    bool getContentLengthDownload(double* length) const;

    // True for a 3xx answer the permission object lets the wrapper follow (handling 2 only).
    bool checkRedirect();
    // Points the handle at the redirect's target (null: libcurl's redirect URL), optionally as a
    // GET; false when the target is unknown or refused.
    bool prepareRedirect(const char* url, bool switchToGet);
    bool urlAllowed(const char* url) const;
    bool redirectedUrlAllowed(const char* url) const;

    void cancel();
    void pause();
    void resume();
    // What a sink's write returns to pause the transfer until resume.
    static unsigned int pauseWriteSize() { return 0x10000001u; }
    // The most bytes one write delivers.
    static unsigned int maxWriteSize() { return 16384u; }

    // The cookie store of the transfer (its share's when it is attached to one).
    bool addCookie(const Cookie* cookie);
    bool getCookie(Cookie* cookie);
    bool clearCookies();
    static bool addCookie(Share* share, const Cookie* cookie);
    static bool getCookie(Share* share, Cookie* cookie);
    static bool clearCookies(Share* share);

    // Entry points registered with libcurl; the user pointer is the wrapper.
    static size_t headerCallbackStatic(char* data, size_t size, size_t count, void* wrapper);
    static size_t writeCallbackStatic(char* data, size_t size, size_t count, void* wrapper);
    static int progressCallbackStatic(void* wrapper, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                                      curl_off_t ulnow);

    class Impl;

private:
    size_t headerCallback(char* data, size_t size, size_t count);
    size_t writeCallback(char* data, size_t size, size_t count);
    int progressCallback();
    bool applyRedirectHandling();
    bool setUrl(const char* url);

    Impl* m_impl;
    StringList m_headers;
    AnyDataSink* m_headerSink;
    AnyDataSink* m_bodySink;
    AnyCertificateProvider* m_certificateProvider;
    bool m_cancelRequested;
    bool m_pauseRequested;
    bool m_resumeRequested;
    long m_connectTimeout;
    bool m_headerStartPending;
    mutable ZidadMutex m_mutex;

    static AnyTimeSource* s_time_source;
};

}  // namespace Curl

#endif
