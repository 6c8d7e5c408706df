#include "network/CurlEasyWrapper.h"

#include "network/CurlEasyWrapperImpl.h"
#include "network/CurlStatusMapper.h"
#include "network/CurlUtils.h"
#include "utilities/QuoltString.h"
#include "utilities/QuoltTracer.h"

#include <new>
#include <openssl/x509_vfy.h>

namespace {
QuoltTracer s_tracer("network/curl_easy", false);
}

namespace Curl {

const char* const EasyWrapper::kCipherList = "HIGH:!aNULL:!eNULL:!RC4:!MD5:!3DES";
const char* const EasyWrapper::kProtocols = "http,https";
AnyTimeSource* EasyWrapper::s_time_source = nullptr;

EasyWrapper::EasyWrapper()
    : m_impl(nullptr),
      m_headerSink(nullptr),
      m_bodySink(nullptr),
      m_certificateProvider(nullptr),
      m_cancelRequested(false),
      m_pauseRequested(false),
      m_resumeRequested(false),
      m_connectTimeout(DEFAULT_CONNECT_TIMEOUT_S),
      m_headerStartPending(false) {
    // Made at once, so that cancel, pause and resume are safe from any thread at any time.
    m_mutex.initialise();
}

EasyWrapper::~EasyWrapper() { destroy(); }

bool EasyWrapper::create() {
    {
        ZidadMutexLock hold(m_mutex);
        m_cancelRequested = false;
        m_pauseRequested = false;
        m_resumeRequested = false;
    }
    m_headerStartPending = true;
    if (m_impl == nullptr) {
        m_impl = new (std::nothrow) Impl;
        if (m_impl == nullptr) return false;
        m_impl->handle = curl_easy_init();
        if (m_impl->handle == nullptr) {
            delete m_impl;
            m_impl = nullptr;
        }
    }
    return m_impl != nullptr;
}

void EasyWrapper::destroy() {
    if (m_impl == nullptr) return;
    curl_easy_cleanup(m_impl->handle);
    m_impl->certificates.clear();
    delete m_impl;
    m_impl = nullptr;
}

void* EasyWrapper::easyHandle() const { return m_impl != nullptr ? m_impl->handle : nullptr; }

bool EasyWrapper::setPrivateData(void* data) {
    if (m_impl == nullptr) return false;
    return curl_easy_setopt(m_impl->handle, CURLOPT_PRIVATE, data) == CURLE_OK;
}

void* EasyWrapper::getPrivateData() const { return getPrivateData(easyHandle()); }

void* EasyWrapper::getPrivateData(void* handle) {
    if (handle == nullptr) return nullptr;
    char* data = nullptr;
    if (curl_easy_getinfo(static_cast<CURL*>(handle), CURLINFO_PRIVATE, &data) != CURLE_OK) return nullptr;
    return data;
}

// ---- Headers ----

bool EasyWrapper::copyHeaders(const StringList* headers) {
    m_headers.clear();
    return headers == nullptr || m_headers.appendAll(*headers);
}

bool EasyWrapper::setHeaders(const StringList* headers) {
    if (!copyHeaders(headers)) return false;
    if (m_impl == nullptr) return false;
    curl_slist* head = m_headers.empty() ? nullptr : m_headers.impl()->head();
    return curl_easy_setopt(m_impl->handle, CURLOPT_HTTPHEADER, head) == CURLE_OK;
}

bool EasyWrapper::addHeader(const char* line) {
    if (!m_headers.append(line)) return false;
    if (m_impl == nullptr) return false;
    return curl_easy_setopt(m_impl->handle, CURLOPT_HTTPHEADER, m_headers.impl()->head()) == CURLE_OK;
}

bool EasyWrapper::addHeader(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) return false;
    quolt::String line(name);
    line.append(": ");
    line.append(value);
    return addHeader(line.charArray());
}

bool EasyWrapper::clearHeaders() {
    m_headers.clear();
    if (m_impl == nullptr) return false;
    return curl_easy_setopt(m_impl->handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr)) == CURLE_OK;
}

// ---- Settings ----

void EasyWrapper::setTimeSource(AnyTimeSource* source) { s_time_source = source; }

bool EasyWrapper::setURLAccessRestrictions(AnyURLAccessPermission* permission) {
    if (m_impl == nullptr) return false;
    m_impl->accessPermission = permission;
    return true;
}

bool EasyWrapper::setRedirectHandling(HttpRedirectHandling handling, AnyHttpRedirectPermission* permission,
                                      HttpRedirectCallbackHandling callbackHandling) {
    if (m_impl == nullptr) return false;
    m_impl->redirectHandling = handling;
    m_impl->redirectCallbackHandling = callbackHandling;
    m_impl->permissionCache.set(permission);
    return applyRedirectHandling();
}

bool EasyWrapper::applyRedirectHandling() {
    CURL* h = m_impl->handle;
    if (m_impl->redirectHandling == REDIRECT_BY_LIBRARY) {
        return curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(LIBRARY_MAX_REDIRECTS)) == CURLE_OK;
    }
    return curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
}

void EasyWrapper::setConnectionTimeout(long seconds) {
    ZidadMutexLock hold(m_mutex);
    m_connectTimeout = seconds;
}

bool EasyWrapper::enableLowSpeedTimeout(bool enable) {
    if (enable) return setLowSpeedTimeout(LOW_SPEED_TIME_S, LOW_SPEED_LIMIT_BYTES_PER_S);
    return setLowSpeedTimeout(0, 0);
}

bool EasyWrapper::setLowSpeedTimeout(long seconds, long bytesPerSecond) {
    if (m_impl == nullptr) return false;
    return curl_easy_setopt(m_impl->handle, CURLOPT_LOW_SPEED_TIME, seconds) == CURLE_OK &&
           curl_easy_setopt(m_impl->handle, CURLOPT_LOW_SPEED_LIMIT, bytesPerSecond) == CURLE_OK;
}

// ---- Requests ----

bool EasyWrapper::reset() {
    if (m_impl == nullptr) return false;
    CURL* h = m_impl->handle;
    m_headerStartPending = true;
    m_headerSink = nullptr;
    m_bodySink = nullptr;
    curl_easy_reset(h);
    long connectTimeout;
    {
        ZidadMutexLock hold(m_mutex);
        connectTimeout = m_connectTimeout;
    }
    bool ok = curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progressCallbackStatic) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, headerCallbackStatic) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_HEADERDATA, this) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, writeCallbackStatic) == CURLE_OK &&
              curl_easy_setopt(h, CURLOPT_WRITEDATA, this) == CURLE_OK && applyRedirectHandling();
    if (!ok) return false;
    m_impl->permissionCache.clear();
    m_impl->redirectCount = 0;
    // Only the web's own protocols, for the first URL and for every redirect libcurl follows: the
    // wrapper is the system's one HTTP client, and a page must never lead it to local files or
    // other services.
    ok = curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, connectTimeout) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(LOW_SPEED_TIME_S)) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(LOW_SPEED_LIMIT_BYTES_PER_S)) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_SSLCERTTYPE, "PEM") == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_CAINFO, static_cast<char*>(nullptr)) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<char*>(nullptr)) == CURLE_OK &&
         // No trust store kept between transfers of one set: each connection trusts only what its
         // own provider gives (a kept store carried one transfer's certificates, or lack of
         // them, into the next).
         curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, Impl::sslctxCallbackStatic) == CURLE_OK &&
         curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, this) == CURLE_OK;
    if (!ok) return false;
    m_impl->certificates.clear();
    return true;
}

bool EasyWrapper::setUrl(const char* url) {
    quolt::String lowered(url);
    force_protocol_and_domain_to_lower_case(lowered);
    return curl_easy_setopt(m_impl->handle, CURLOPT_URL, lowered.charArray()) == CURLE_OK;
}

bool EasyWrapper::prepareGet(const char* url, const StringList* headers, AnyDataSink* headerSink, AnyDataSink* bodySink) {
    if (url == nullptr || !reset() || !urlAllowed(url) || !setHeaders(headers)) return false;
    setUrl(url);
    curl_easy_setopt(m_impl->handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(m_impl->handle, CURLOPT_NOBODY, bodySink == nullptr ? 1L : 0L);
    m_headerSink = headerSink;
    m_bodySink = bodySink;
    return true;
}

bool EasyWrapper::preparePost(const char* url, const StringList* headers, const void* data, unsigned int length,
                              AnyDataSink* headerSink, AnyDataSink* bodySink) {
    if (url == nullptr || !reset() || !urlAllowed(url) || !setHeaders(headers)) return false;
    curl_easy_setopt(m_impl->handle, CURLOPT_POSTFIELDS, data);
    curl_easy_setopt(m_impl->handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(length));
    setUrl(url);
    curl_easy_setopt(m_impl->handle, CURLOPT_FOLLOWLOCATION, 0L);
    m_headerSink = headerSink;
    m_bodySink = bodySink;
    return true;
}

Status EasyWrapper::perform(long* responseCode) {
    if (m_impl == nullptr) return STATUS_NOT_STARTED;
    CURLcode code;
    for (;;) {
        code = curl_easy_perform(m_impl->handle);
        if (code != CURLE_OK || !checkRedirect() || !prepareRedirect(nullptr, true)) break;
    }
    Status status = StatusMapper::map(code);
    if (status != STATUS_OK) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("transfer failed: libcurl code %d, status %d\n", code, status));
    }
    if (status == STATUS_OK && responseCode != nullptr) *responseCode = getResponseCode();
    return status;
}

Status EasyWrapper::get(const char* url, const StringList* headers, long* responseCode, AnyDataSink* headerSink,
                        AnyDataSink* bodySink) {
    Status status = prepareGet(url, headers, headerSink, bodySink) ? perform(responseCode) : STATUS_NOT_STARTED;
    m_headerSink = nullptr;
    m_bodySink = nullptr;
    return status;
}

Status EasyWrapper::post(const char* url, const StringList* headers, const void* data, unsigned int length,
                         long* responseCode, AnyDataSink* headerSink, AnyDataSink* bodySink) {
    Status status =
        preparePost(url, headers, data, length, headerSink, bodySink) ? perform(responseCode) : STATUS_NOT_STARTED;
    m_headerSink = nullptr;
    m_bodySink = nullptr;
    return status;
}

long EasyWrapper::getResponseCode() const {
    if (m_impl == nullptr) return 0;
    long code = 0;
    if (curl_easy_getinfo(m_impl->handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK) return 0;
    return code;
}

const char* EasyWrapper::getRedirectURL() const {
    if (m_impl == nullptr) return nullptr;
    char* url = nullptr;
    if (curl_easy_getinfo(m_impl->handle, CURLINFO_REDIRECT_URL, &url) != CURLE_OK) return nullptr;
    return url;
}

bool EasyWrapper::getContentLengthDownload(double* length) const {
    if (m_impl == nullptr || length == nullptr) return false;
    curl_off_t value = -1;
    if (curl_easy_getinfo(m_impl->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value) != CURLE_OK) return false;
    *length = static_cast<double>(value);
    return true;
}

// ---- Redirects ----

bool EasyWrapper::checkRedirect() {
    if (m_impl == nullptr || m_impl->redirectHandling != REDIRECT_BY_PERMISSION) return false;
    long code = getResponseCode();
    if (code < 300 || code > 399) return false;
    return m_impl->permissionCache.allow(m_impl->redirectCount, code);
}

bool EasyWrapper::prepareRedirect(const char* url, bool switchToGet) {
    if (m_impl == nullptr) return false;
    m_impl->permissionCache.clear();
    ++m_impl->redirectCount;
    m_headerStartPending = true;
    quolt::String target;
    if (url == nullptr) {
        const char* redirect = getRedirectURL();
        if (redirect == nullptr) return false;
        target = redirect;
    } else {
        target = url;
    }
    if (!redirectedUrlAllowed(target.charArray())) return false;
    if (curl_easy_setopt(m_impl->handle, CURLOPT_URL, target.charArray()) != CURLE_OK) return false;
    if (switchToGet && curl_easy_setopt(m_impl->handle, CURLOPT_HTTPGET, 1L) != CURLE_OK) return false;
    return true;
}

bool EasyWrapper::urlAllowed(const char* url) const {
    if (m_impl == nullptr) return false;
    return m_impl->accessPermission == nullptr || m_impl->accessPermission->allowURL(url);
}

bool EasyWrapper::redirectedUrlAllowed(const char* url) const {
    if (m_impl == nullptr) return false;
    return m_impl->accessPermission == nullptr || m_impl->accessPermission->allowRedirectedURL(url);
}

// ---- Requests from other threads ----

void EasyWrapper::cancel() {
    ZidadMutexLock hold(m_mutex);
    m_cancelRequested = true;
}

void EasyWrapper::pause() {
    ZidadMutexLock hold(m_mutex);
    m_pauseRequested = true;
}

void EasyWrapper::resume() {
    ZidadMutexLock hold(m_mutex);
    m_resumeRequested = true;
}

// ---- libcurl's call-backs ----

size_t EasyWrapper::headerCallbackStatic(char* data, size_t size, size_t count, void* wrapper) {
    if (wrapper == nullptr) return size * count;
    return static_cast<EasyWrapper*>(wrapper)->headerCallback(data, size, count);
}

size_t EasyWrapper::writeCallbackStatic(char* data, size_t size, size_t count, void* wrapper) {
    if (wrapper == nullptr) return size * count;
    return static_cast<EasyWrapper*>(wrapper)->writeCallback(data, size, count);
}

int EasyWrapper::progressCallbackStatic(void* wrapper, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    if (wrapper == nullptr) return 0;
    return static_cast<EasyWrapper*>(wrapper)->progressCallback();
}

size_t EasyWrapper::headerCallback(char* data, size_t size, size_t count) {
    size_t n = size * count;
    if (m_headerSink == nullptr) return n;
    bool redirect = checkRedirect();
    if (m_headerStartPending) {
        m_headerSink->writeStart(m_impl != nullptr ? m_impl->redirectCount : 0, !redirect);
        m_headerStartPending = false;
    }
    if (redirect && m_impl->redirectCallbackHandling == REDIRECT_HEADERS_SWALLOWED) return n;
    return m_headerSink->write(data, static_cast<unsigned>(n));
}

size_t EasyWrapper::writeCallback(char* data, size_t size, size_t count) {
    size_t n = size * count;
    if (m_bodySink == nullptr || checkRedirect()) return n;
    return m_bodySink->write(data, static_cast<unsigned>(n));
}

int EasyWrapper::progressCallback() {
    bool pauseNow;
    bool resumeNow;
    bool cancelNow;
    {
        ZidadMutexLock hold(m_mutex);
        pauseNow = m_pauseRequested;
        resumeNow = m_resumeRequested;
        cancelNow = m_cancelRequested;
        m_pauseRequested = false;
        m_resumeRequested = false;
        m_cancelRequested = false;
    }
    if (m_impl != nullptr) {
        if (pauseNow) curl_easy_pause(m_impl->handle, CURLPAUSE_ALL);
        if (resumeNow) curl_easy_pause(m_impl->handle, CURLPAUSE_CONT);
    }
    return cancelNow ? 1 : 0;
}

// ---- TLS ----

CURLcode EasyWrapper::Impl::sslctxCallbackStatic(CURL*, void* sslContext, void* wrapper) {
    SSL_CTX* context = static_cast<SSL_CTX*>(sslContext);
    int ciphers = SSL_CTX_set_cipher_list(context, kCipherList);
    int version = SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_cert_verify_callback(context, sslverifyCallbackStatic, wrapper);
    if (ciphers != 1 || version != 1 || wrapper == nullptr) return CURLE_SSL_CERTPROBLEM;
    EasyWrapper* self = static_cast<EasyWrapper*>(wrapper);
    if (self->m_impl == nullptr) return CURLE_SSL_CERTPROBLEM;
    return self->m_impl->sslctxCallback(context, self->m_certificateProvider) ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

bool EasyWrapper::Impl::sslctxCallback(SSL_CTX* context, AnyCertificateProvider* provider) {
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    if (store == nullptr) return false;
    reloadCertificates(provider);
    for (unsigned i = 0; i < certificates.size(); ++i) X509_STORE_add_cert(store, certificates.get(i));
    return true;
}

void EasyWrapper::Impl::reloadCertificates(AnyCertificateProvider* provider) {
    certificates.clear();
    if (provider == nullptr) return;
    provider->reset();
    AnyCertificateProvider::Data data;
    while (provider->get(data)) {
        const unsigned char* bytes = data.bytes;
        X509* certificate = bytes != nullptr ? d2i_X509(nullptr, &bytes, static_cast<long>(data.length)) : nullptr;
        if (certificate != nullptr && !certificates.add(certificate)) X509_free(certificate);
    }
}

int EasyWrapper::Impl::sslverifyCallbackStatic(X509_STORE_CTX* storeContext, void* wrapper) {
    AnyTimeSource* source = s_time_source;
    if (wrapper != nullptr && source != nullptr) {
        if (X509_VERIFY_PARAM* parameters = X509_STORE_CTX_get0_param(storeContext)) {
            X509_VERIFY_PARAM_set_time(parameters, source->time());
            X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_USE_CHECK_TIME);
        }
    }
    return X509_verify_cert(storeContext);
}

}  // namespace Curl
