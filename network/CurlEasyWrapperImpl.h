// Curl::EasyWrapper::Impl: what a created wrapper holds besides its sinks and flags: the handle,
// the trusted certificates of the current connection set-up, the access permission and the
// redirect state of the current request. Private to the HTTP client layer.
#ifndef NETWORK_CURLEASYWRAPPERIMPL_H
#define NETWORK_CURLEASYWRAPPERIMPL_H

#include "network/CurlCertificateOwner.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlHttpRedirectPermissionCache.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

namespace Curl {

class EasyWrapper::Impl {
public:
    CURL* handle = nullptr;
    CertificateOwner certificates;
    AnyURLAccessPermission* accessPermission = nullptr;
    unsigned int redirectCount = 0;
    HttpRedirectHandling redirectHandling = REDIRECT_NONE;
    HttpRedirectCallbackHandling redirectCallbackHandling = REDIRECT_HEADERS_SWALLOWED;
    HttpRedirectPermissionCache permissionCache;

    // libcurl's TLS context hook: the cipher list, the lowest version, the verify entry and the
    // trust store from the provider. 0 or CURLE_SSL_CERTPROBLEM.
    static CURLcode sslctxCallbackStatic(CURL* curl, void* sslContext, void* wrapper);
    // OpenSSL's certificate verification, against the class-wide time source when one is set.
    static int sslverifyCallbackStatic(X509_STORE_CTX* storeContext, void* wrapper);

    bool sslctxCallback(SSL_CTX* context, AnyCertificateProvider* provider);
    // Refills the kept certificates from the provider (none without one).
    void reloadCertificates(AnyCertificateProvider* provider);
};

}  // namespace Curl

#endif
