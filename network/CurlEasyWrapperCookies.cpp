// The cookie operations of Curl::EasyWrapper on the cookie store of its handle, or of a share
// through a temporary transfer of their own.
#include "network/CurlCookie.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlShare.h"

#include <curl/curl.h>

namespace Curl {

bool EasyWrapper::addCookie(const Cookie* cookie) {
    if (easyHandle() == nullptr || cookie == nullptr) return false;
    quolt::String line;
    cookie->toCurlString(&line);
    return curl_easy_setopt(static_cast<CURL*>(easyHandle()), CURLOPT_COOKIELIST, line.charArray()) == CURLE_OK;
}

bool EasyWrapper::getCookie(Cookie* cookie) {
    if (easyHandle() == nullptr || cookie == nullptr) return false;
    curl_slist* lines = nullptr;
    if (curl_easy_getinfo(static_cast<CURL*>(easyHandle()), CURLINFO_COOKIELIST, &lines) != CURLE_OK) return false;
    bool found = false;
    for (curl_slist* line = lines; line != nullptr && !found; line = line->next) {
        Cookie stored;
        if (stored.createFromCurlString(line->data) && stored.sameCookie(*cookie)) {
            *cookie = stored;
            found = true;
        }
    }
    curl_slist_free_all(lines);
    return found;
}

bool EasyWrapper::clearCookies() {
    if (easyHandle() == nullptr) return false;
    return curl_easy_setopt(static_cast<CURL*>(easyHandle()), CURLOPT_COOKIELIST, "ALL") == CURLE_OK;
}

namespace {

// A transfer of its own attached to the share for one cookie operation.
template <typename Operation>
bool onShare(Share* share, Operation operation) {
    if (share == nullptr) return false;
    EasyWrapper transfer;
    if (!transfer.create() || share->add(&transfer) != STATUS_OK) return false;
    bool result = operation(transfer);
    share->remove(&transfer);
    return result;
}

}  // namespace

bool EasyWrapper::addCookie(Share* share, const Cookie* cookie) {
    return onShare(share, [cookie](EasyWrapper& t) { return t.addCookie(cookie); });
}

bool EasyWrapper::getCookie(Share* share, Cookie* cookie) {
    return onShare(share, [cookie](EasyWrapper& t) { return t.getCookie(cookie); });
}

bool EasyWrapper::clearCookies(Share* share) {
    return onShare(share, [](EasyWrapper& t) { return t.clearCookies(); });
}

}  // namespace Curl
