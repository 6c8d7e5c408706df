// The functions the browser plug-ins call: see PluginExports.h.
#include "daved/PluginExports.h"

#include "daved/AnyCustomerDataProvider.h"
#include "daved/AnyWebBrowserInternetStatusProvider.h"
#include "daved/BrowserCommand.h"
#include "daved/DavedDownloadManager.h"
#include "daved/DavedInternetBrowser.h"
#include "daved/DavedMessageProcessor.h"
#include "porting/system/zaz_diagnostic.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/quolt_root.h"

#include <openssl/evp.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QuoltTracer s_tracer("daved/plugin_exports", false);

// The open internet browser of the message processor (null when either is missing).
DavedInternetBrowser* openBrowser() {
    // Looked up afresh for each call and not kept, so a browser closed between two plug-in calls
    // is not used by the second.
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    return processor ? processor->getInternetBrowser() : nullptr;
}

// Not owned: the provider must outlive the calls that use it. The first one registered stays until
// it is withdrawn; atomic, since setting, withdrawing and reading take no lock.
std::atomic<const AnyWebBrowserInternetStatusProvider*> g_internetStatus(nullptr);

// Writes at most 256 bytes with the terminating zero, so a text of 300 characters keeps its first
// 255. A null text gives an empty one, and the "%s" keeps percent signs in the text from being
// read as a format.
void copyCut(char* buffer, const char* text) {
    if (!buffer) return;
    std::snprintf(buffer, size_t(kPluginTextBufferSize), "%s", text ? text : "");
}

}  // namespace

// Declares a local and returns, so it must be the last statement of a function and can stand there
// once. The arguments are evaluated only when a browser is open; otherwise the function answers
// with the second macro argument.
#define QUOLT_BROWSER_CALL(call, none) \
    DavedInternetBrowser* browser = openBrowser(); \
    return browser ? browser->call : none

bool DavedInternetBrowserInterface_registerCallbacks(jsplugin_obj* obj, DavedInternetBrowserCallbacks& callbacks) {
    QUOLT_BROWSER_CALL(registerPluginCallbacks(obj, callbacks), false);
}
bool DavedInternetBrowserInterface_unregisterCallbacks(jsplugin_obj* obj) { QUOLT_BROWSER_CALL(unregisterPluginCallbacks(obj), false); }
bool DavedInternetBrowserInterface_OpenURL(const char* url) { QUOLT_BROWSER_CALL(openURL(url), false); }
bool DavedInternetBrowserInterface_Stop() { QUOLT_BROWSER_CALL(stop(), false); }
bool DavedInternetBrowserInterface_Back() { QUOLT_BROWSER_CALL(back(), false); }
bool DavedInternetBrowserInterface_Forward() { QUOLT_BROWSER_CALL(forward(), false); }
bool DavedInternetBrowserInterface_Reload() { QUOLT_BROWSER_CALL(reload(), false); }
// Queued: a page may close the browser from its own script. The browser need not exist.
bool DavedInternetBrowserInterface_Exit() {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    return processor && processor->sendCommand(new DestroyInternetBrowserCommand(*processor));
}
bool DavedInternetBrowserInterface_OpenAddressEntryDialog() { QUOLT_BROWSER_CALL(openAddressEntryDialog(), false); }
bool DavedInternetBrowserInterface_OpenSettingsDialog() { QUOLT_BROWSER_CALL(openSettingsDialog(), false); }
// Asks the download manager rather than the browser, so it can answer while no browser is open.
// The pointer is the one in the download record, not a copy: the caller must not free it.
const char* DavedInternetBrowserInterface_getLastRequestedFile() {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    DavedDownloadManager* downloads = processor ? processor->getDownloadManager() : nullptr;
    const GOGI_DownloadData* last = downloads ? downloads->getLastDownloadData() : nullptr;
    return last ? last->url : nullptr;
}
char** DavedInternetBrowserInterface_GetURLSuggestionsFromHistory(const char* text, int& count) {
    // Set before the browser is looked up, so that a null result without a browser comes with
    // count 0.
    count = 0;
    QUOLT_BROWSER_CALL(getURLSuggestionsFromHistory(text, count), nullptr);
}
bool DavedInternetBrowserInterface_showTooltip() { QUOLT_BROWSER_CALL(showTooltip(), false); }
bool DavedInternetBrowserInterface_hideTooltip() { QUOLT_BROWSER_CALL(hideTooltip(), false); }
bool DavedInternetBrowserInterface_generateBookmarkData(const char* url, GOGI_BookmarkData* data) {
    QUOLT_BROWSER_CALL(generateBookmarkData(url, data), false);
}
bool DavedInternetBrowserInterface_generateFolderData(const char* name, GOGI_BookmarkData* data) {
    QUOLT_BROWSER_CALL(generateFolderData(name, data), false);
}
bool DavedInternetBrowserInterface_addBookmarkItem(GOGI_BookmarkData* data, BookmarkItem* parent, BookmarkItem** item) {
    // Without a browser the call below does not run, so the result is cleared here first; the
    // caller then reads null instead of an old pointer. The other functions that return an item
    // through a pointer do the same.
    if (item) *item = nullptr;
    QUOLT_BROWSER_CALL(addBookmarkItem(data, parent, item), false);
}
bool DavedInternetBrowserInterface_removeBookmarkItem(BookmarkItem* item) { QUOLT_BROWSER_CALL(removeBookmarkItem(item), false); }
bool DavedInternetBrowserInterface_getRootBookmarkItem(BookmarkItem** item) {
    if (item) *item = nullptr;
    QUOLT_BROWSER_CALL(getRootBookmarkItem(item), false);
}
bool DavedInternetBrowserInterface_getFirstBookmarkItem(BookmarkItem* folder, BookmarkItem** item) {
    if (item) *item = nullptr;
    QUOLT_BROWSER_CALL(getFirstBookmarkItem(folder, item), false);
}
bool DavedInternetBrowserInterface_getNextBookmarkItem(BookmarkItem* item, BookmarkItem** next) {
    if (next) *next = nullptr;
    QUOLT_BROWSER_CALL(getNextBookmarkItem(item, next), false);
}
bool DavedInternetBrowserInterface_getBookmarkItemData(BookmarkItem* item, GOGI_BookmarkData* data) {
    QUOLT_BROWSER_CALL(getBookmarkItemData(item, data), false);
}
bool DavedInternetBrowserInterface_showAddBookmarkDialog() { QUOLT_BROWSER_CALL(showAddBookmarkDialogWindow(), false); }
bool DavedInternetBrowserInterface_showBookmarkDialog() { QUOLT_BROWSER_CALL(showBookmarkDialogWindow(), false); }
bool DavedInternetBrowserInterface_showAddSpeeddialDialog() { QUOLT_BROWSER_CALL(showAddSpeeddialDialogWindow(), false); }
const char* DavedInternetBrowserInterface_getCurrentURL() { QUOLT_BROWSER_CALL(getCurrentURL(), nullptr); }
bool DavedInternetBrowserInterface_isCurrentURLBookmarked() { QUOLT_BROWSER_CALL(isCurrentURLBookmarked(), false); }
bool DavedInternetBrowserInterface_getSpeedDialFolder(BookmarkItem** folder) {
    if (folder) *folder = nullptr;
    QUOLT_BROWSER_CALL(getSpeedDialFolder(folder), false);
}
bool DavedInternetBrowserInterface_addCurrentPageToSpeedDial(int slot) { QUOLT_BROWSER_CALL(addCurrentPageToSpeedDial(slot), false); }
bool DavedInternetBrowserInterface_showHistoryDialog() { QUOLT_BROWSER_CALL(showHistoryDialogWindow(), false); }
int DavedInternetBrowserInterface_getHistoryCount() { QUOLT_BROWSER_CALL(getHistoryCount(), 0); }
bool DavedInternetBrowserInterface_getGlobalHistory(int index, char* url, int* urlLength, char* title, int* titleLength,
                                                    long* lastAccess, long* popularity) {
    QUOLT_BROWSER_CALL(getGlobalHistory(index, url, urlLength, title, titleLength, lastAccess, popularity), false);
}
bool DavedInternetBrowserInterface_clearHistory() { QUOLT_BROWSER_CALL(clearHistory(), false); }
bool DavedInternetBrowserInterface_clearCookies() { QUOLT_BROWSER_CALL(clearCookies(), false); }
bool DavedInternetBrowserInterface_clearAllBrowserData() { QUOLT_BROWSER_CALL(clearAllBrowserData(), false); }
bool DavedInternetBrowserInterface_setZoom(int step) { QUOLT_BROWSER_CALL(setZoom(step), false); }
bool DavedInternetBrowserInterface_showZoomDialog() { QUOLT_BROWSER_CALL(showZoomDialogWindow(), false); }

#undef QUOLT_BROWSER_CALL

// Reports the keyboard state as a trace line only: 1 for true, 2 for false, while
// closeVirtualKeyboard writes 0. No browser or processor is needed, hence the constant true.
bool DavedInternetBrowserInterface_openVirtualKeyboard(bool open) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("keyboard_open_status:%d\n", open ? 1 : 2));
    return true;
}

bool DavedInternetBrowserInterface_closeVirtualKeyboard() {
    trace_output(&s_tracer, 3, 1, 0, trace_string("keyboard_open_status:%d\n", 0));
    return true;
}

bool DavedInternetBrowserInterface_isLastKeySentFromRC() {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    return processor && processor->isLastKeySentFromRC();
}

extern "C" {

// The digest buffer must hold getMD5DigestLength() bytes. Null data is accepted with length 0
// only, and is then replaced by a valid pointer; null is also the answer when the digest
// calculation fails.
unsigned char* calculateMD5(const unsigned char* data, unsigned long length, unsigned char* digest) {
    if (!digest || (!data && length)) return nullptr;
    unsigned int size = 0;
    if (EVP_Digest(data ? data : reinterpret_cast<const unsigned char*>(""), length, digest, &size, EVP_md5(), nullptr) != 1) return nullptr;
    return digest;
}

// Must stay equal to the number of bytes EVP_md5 makes calculateMD5 write.
int getMD5DigestLength() { return 16; }

const char* getMacId() { return ZAZ_DiagnosticGetMacAddress(); }

int ZAZ_DiscretixDrmSetLicenseUrl(const char*, int) { return 0; }

}  // extern "C"

void DavedBrowserMaxdomePluginInterface_InitInternetStatusProvider(const AnyWebBrowserInternetStatusProvider& provider) {
    const AnyWebBrowserInternetStatusProvider* none = nullptr;
    // Stores the provider only while none is kept: a second registration changes nothing until the
    // first provider is withdrawn.
    g_internetStatus.compare_exchange_strong(none, &provider);
}

void DavedBrowserMaxdomePluginInterface_WithdrawInternetStatusProvider(const AnyWebBrowserInternetStatusProvider& provider) {
    const AnyWebBrowserInternetStatusProvider* kept = &provider;
    // Clears the pointer only if it still holds this very provider, so withdrawing one that was
    // never kept leaves the current one in place.
    g_internetStatus.compare_exchange_strong(kept, nullptr);
}

void DavedBrowserMaxdomePluginInterface_GetProductName(char* buffer) {
    // Zeroed first, so that copyCut finds a terminated, empty text if the profile writes nothing.
    char id[256] = {0};
    Profile_GetProductID(id);
    copyCut(buffer, id);
}

void DavedBrowserMaxdomePluginInterface_GetCustomerName(char* buffer) {
    char name[256] = {0};
    Profile_GetCustomerName(name);
    copyCut(buffer, name);
}

int DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(int* out) {
    int type = 1;
    // Loaded once, so that the null test and the call see the same pointer even if the provider is
    // withdrawn in between.
    if (const AnyWebBrowserInternetStatusProvider* provider = g_internetStatus.load()) {
        InternetParams params;
        provider->getInternetStatus(params);
        type = int(params.value1);
    }
    // The out pointer may be null; the result carries the same value.
    if (out) *out = type;
    return type;
}

int DavedBrowserProfileStatusPluginInterface_GetSkypeStatus() { return Profile_IsSkypeEnabled(); }
int DavedBrowserProfileStatusPluginInterface_GetOpenBrowserStatus() {
    // Both conditions must hold: the profile switch and memory map type 4. The result is exactly 0
    // or 1, while the neighbouring functions pass on what the profile returns.
    return Profile_IsOpenBrowserEnabled() && Profile_GetMemoryMapType() == 4;
}
int DavedBrowserProfileStatusPluginInterface_GetMaxdomeStatus() { return Profile_IsMaxdomeEnabled(); }
int DavedBrowserProfileStatusPluginInterface_GetNetflixStatus() { return Profile_IsNetflixEnabled(); }
int DavedBrowserProfileStatusPluginInterface_GetNowtilusStatus() { return Profile_IsNowtilusEnabled(); }
int DavedBrowserProfileStatusPluginInterface_GetTopfunStatus() { return Profile_IsTopfunEnabled(); }
int DavedBrowserProfileStatusPluginInterface_GetAntixStatus() { return Profile_IsAntixEnabled(); }

namespace {

std::string lower(std::string text) {
    // The cast is needed because tolower is undefined for negative values, which a plain char
    // above 127 can be.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The scheme and host of an absolute address ("scheme://[user@]host[:port][/...]"); false when it
// has no host.
bool schemeAndHost(const std::string& address, std::string& scheme, std::string& host) {
    // An address without "://", or with nothing before it, is refused. On false the two outputs
    // may already be partly filled and must not be used.
    size_t colon = address.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    scheme = lower(address.substr(0, colon));
    // Also refuses a relative address that has "://" further on, as in a query: the text before it
    // then contains characters such as "/" or "?".
    if (scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.") != std::string::npos) return false;
    size_t start = colon + 3;
    // The authority ends at the first of these characters, so an "@" or ":" in the path or query
    // cannot be mistaken for part of it.
    size_t end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last "@" ends the user part, which may contain others: "a@b@Box:80" leaves "Box:80", and
    // the host becomes "box".
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority[0] == '[') {
        // An IPv6 host contains colons itself, so it is taken up to the closing bracket and stored
        // without brackets; one that is never closed is refused.
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = lower(authority.substr(1, close - 1));
    } else {
        host = lower(authority.substr(0, authority.find(':')));
    }
    return !host.empty();
}

// Whether a resolved path lies below a folder (resolved too; false when it does not exist).
bool isInside(const char* page, const std::string& folderPath) {
    char folder[PATH_MAX];
    if (!realpath(folderPath.c_str(), folder)) return false;
    // The added slash makes the match end at a folder boundary: for "/web", "/web/a.html" matches,
    // but "/website/a.html" does not. The folder itself does not count as inside.
    const std::string inside = std::string(folder) + "/";
    return std::strncmp(page, inside.c_str(), inside.size()) == 0;
}

}  // namespace

bool DavedBrowserPluginInterface_IsTrustedPage(const char* protocol, const char* host) {
    if (!protocol) return false;
    std::string pageScheme = lower(protocol);
    // Answered before the host is looked at, since file pages usually have none.
    if (pageScheme == "file") return true;
    if (!host || !*host) return false;
    const UString& portal = getCustomerDataProvider().getPortalAddress();
    std::string scheme, portalHost;
    if (portal.isEmpty() || !schemeAndHost(portal.charArray(), scheme, portalHost)) return false;
    std::string pageHost = lower(host);
    // schemeAndHost returns an IPv6 portal host without brackets, so those of the page are removed
    // before the comparison. The size test leaves a bare "[]" as it is.
    if (pageHost.size() > 2 && pageHost.front() == '[' && pageHost.back() == ']') pageHost = pageHost.substr(1, pageHost.size() - 2);
    return scheme == pageScheme && portalHost == pageHost;
}

std::string DavedBrowserPluginInterface_ReceiverPagesFolder() { return quoltRootPath(kReceiverPagesFolder); }

bool DavedBrowserPluginInterface_IsReceiverPage(const char* address) {
    if (!address) return false;
    const std::string text = address;
    // Compared in lower case, so "FILE" passes too. The length is tested first because the search
    // for the path starts at index 7.
    if (text.size() < 7 || lower(text.substr(0, 7)) != "file://") return false;
    // "file://" then an empty host or "localhost", then the absolute path.
    size_t path = text.find('/', 7);
    if (path == std::string::npos) return false;
    // With an empty host the path starts at index 7 and this text is empty; with "localhost" it
    // starts at 16 and the text is those nine characters.
    const std::string host = lower(text.substr(7, path - 7));
    if (!host.empty() && host != "localhost") return false;
    std::string decoded;
    // The query and fragment are cut off before decoding, so an encoded "?" (%3F) or "#" (%23)
    // remains part of the file name. When neither occurs, the count is larger than the rest and
    // substr stops at the end.
    const std::string encoded = text.substr(path, text.find_first_of("?#", path) - path);
    for (size_t i = 0; i < encoded.size(); ++i) {
        // Decodes in a single pass: "%2541" becomes "%41" and is not decoded again. An incomplete
        // or non-hexadecimal escape such as "%4" at the end or "%zz" is copied as it stands.
        if (encoded[i] == '%' && i + 2 < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(encoded[i + 2]))) {
            decoded += char(std::strtol(encoded.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            decoded += encoded[i];
        }
    }
    // A decoded %00 would end the C string given to realpath, which would then resolve a shorter
    // path than the address names.
    if (decoded.find('\0') != std::string::npos) return false;
    // The page and the folders as they really are: no "..", no link out of a folder.
    char page[PATH_MAX];
    // realpath fails for a path that does not exist, so a missing file is no receiver page.
    // isInside relies on this resolved form, as it compares plain text.
    if (!realpath(decoded.c_str(), page)) return false;
    if (isInside(page, DavedBrowserPluginInterface_ReceiverPagesFolder())) return true;
    const char* daved = getenv("DAVED_DIR");
    // An empty DAVED_DIR counts as unset; otherwise the folder would become "/htmlui" at the root
    // of the file system.
    return daved && *daved && isInside(page, std::string(daved) + "/" + kBrowserThemesFolder);
}

bool DavedBrowserPluginInterface_IsTrustedAddress(const char* address) {
    if (!address) return false;
    // Tests for "file:" without slashes, so that every form of file address is decided by
    // IsReceiverPage and none reaches IsTrustedPage, which accepts the scheme alone. A shorter
    // address just yields a shorter prefix.
    if (lower(std::string(address).substr(0, 5)) == "file:")
        return DavedBrowserPluginInterface_IsReceiverPage(address);
    std::string scheme, host;
    if (!schemeAndHost(address, scheme, host)) return false;
    return DavedBrowserPluginInterface_IsTrustedPage(scheme.c_str(), host.c_str());
}

// The bodies have nothing to do: a reference to one of these functions is enough for the linker to
// take this source's object from a static library, and the exports above come with it.
void init_hack_daved_internet_browser_interface() {}
void md5PluginHack() {}
void macIDPluginHack() {}
void profileStatusPluginHack() {}
void init_hack() {}
void init_hack_input_api() {}
