// The functions the browser plug-ins (modules of DAVED_DIR/plugins, platform/browser/engine/
// jsplugin.h) call in the receiver's process: resolved by name when the engine loads a module,
// so the names (C++ ones with their parameter types) must not change. The receiver exports its
// symbols; the browser core's initialisation calls the keep-alive functions so that every family
// is linked into the program.
//
// Not here: the dialog window functions the dialog plug-in binds (DavedDialogWindowManager's
// getInstance, getDavedDialogWindow and destroyDialogWindow, DavedDialogWindow::getDialogType,
// DavedKeyboardDialogWindow's textEntered and getInputRect): they belong to the browser's dialog
// manager, which this receiver does not have yet (the browser core's start-up says so).
//
// The open internet browser family answers 0, false or null while the message processor or its
// open internet browser does not exist, which on this receiver is always (it has no open internet
// browser), except _Exit (true while the processor exists), _openVirtualKeyboard,
// _closeVirtualKeyboard (true) and _isLastKeySentFromRC (the processor's flag).
#ifndef DAVED_PLUGINEXPORTS_H
#define DAVED_PLUGINEXPORTS_H

#include "platform/browser/engine/jsplugin.h"

#include <string>

class AnyWebBrowserInternetStatusProvider;
struct GOGI_BookmarkData;
struct BookmarkItem;

// The call-backs a bookmarks or navigator plug-in registers for its object.
struct DavedInternetBrowserCallbacks {
    void (*urlChanged)(jsplugin_obj* obj, const char* url);
    void (*loadingChanged)(jsplugin_obj* obj, int loading);
    void (*bookmarksChanged)(jsplugin_obj* obj);
};

bool DavedInternetBrowserInterface_registerCallbacks(jsplugin_obj* obj, DavedInternetBrowserCallbacks& callbacks);
bool DavedInternetBrowserInterface_unregisterCallbacks(jsplugin_obj* obj);
bool DavedInternetBrowserInterface_OpenURL(const char* url);
bool DavedInternetBrowserInterface_Stop();
bool DavedInternetBrowserInterface_Back();
bool DavedInternetBrowserInterface_Forward();
bool DavedInternetBrowserInterface_Reload();
bool DavedInternetBrowserInterface_Exit();
bool DavedInternetBrowserInterface_OpenAddressEntryDialog();
bool DavedInternetBrowserInterface_OpenSettingsDialog();
const char* DavedInternetBrowserInterface_getLastRequestedFile();
// The caller frees the array and its texts (free()).
char** DavedInternetBrowserInterface_GetURLSuggestionsFromHistory(const char* text, int& count);
bool DavedInternetBrowserInterface_showTooltip();
bool DavedInternetBrowserInterface_hideTooltip();
bool DavedInternetBrowserInterface_generateBookmarkData(const char* url, GOGI_BookmarkData* data);
bool DavedInternetBrowserInterface_generateFolderData(const char* name, GOGI_BookmarkData* data);
bool DavedInternetBrowserInterface_addBookmarkItem(GOGI_BookmarkData* data, BookmarkItem* parent, BookmarkItem** item);
bool DavedInternetBrowserInterface_removeBookmarkItem(BookmarkItem* item);
bool DavedInternetBrowserInterface_getRootBookmarkItem(BookmarkItem** item);
bool DavedInternetBrowserInterface_getFirstBookmarkItem(BookmarkItem* folder, BookmarkItem** item);
bool DavedInternetBrowserInterface_getNextBookmarkItem(BookmarkItem* item, BookmarkItem** next);
bool DavedInternetBrowserInterface_getBookmarkItemData(BookmarkItem* item, GOGI_BookmarkData* data);
bool DavedInternetBrowserInterface_showAddBookmarkDialog();
bool DavedInternetBrowserInterface_showBookmarkDialog();
bool DavedInternetBrowserInterface_showAddSpeeddialDialog();
const char* DavedInternetBrowserInterface_getCurrentURL();
bool DavedInternetBrowserInterface_isCurrentURLBookmarked();
bool DavedInternetBrowserInterface_getSpeedDialFolder(BookmarkItem** folder);
bool DavedInternetBrowserInterface_addCurrentPageToSpeedDial(int slot);
bool DavedInternetBrowserInterface_showHistoryDialog();
int DavedInternetBrowserInterface_getHistoryCount();
bool DavedInternetBrowserInterface_getGlobalHistory(int index, char* url, int* urlLength, char* title, int* titleLength,
                                                    long* lastAccess, long* popularity);
bool DavedInternetBrowserInterface_clearHistory();
bool DavedInternetBrowserInterface_clearCookies();
bool DavedInternetBrowserInterface_clearAllBrowserData();
bool DavedInternetBrowserInterface_setZoom(int step);
bool DavedInternetBrowserInterface_showZoomDialog();
bool DavedInternetBrowserInterface_openVirtualKeyboard(bool open);
bool DavedInternetBrowserInterface_closeVirtualKeyboard();
bool DavedInternetBrowserInterface_isLastKeySentFromRC();

extern "C" {
// The MD5 digest (16 bytes) of the data into digest; returns digest (null for a null digest).
unsigned char* calculateMD5(const unsigned char* data, unsigned long length, unsigned char* digest);
int getMD5DigestLength();
// The device's MAC address text (null when unknown).
const char* getMacId();
// The DRM licence-acquisition URL: 0, the receiver has no DRM system.
int ZAZ_DiscretixDrmSetLicenseUrl(const char* url, int size);
}

// The system-information plug-in's functions. The text buffers take at least
// kPluginTextBufferSize bytes (longer texts are cut).
const int kPluginTextBufferSize = 256;
void DavedBrowserMaxdomePluginInterface_InitInternetStatusProvider(const AnyWebBrowserInternetStatusProvider& provider);
// The provider goes: when it is the one kept, the plug-ins have none again (its owner calls this
// before it goes, once no plug-in call is under way).
void DavedBrowserMaxdomePluginInterface_WithdrawInternetStatusProvider(const AnyWebBrowserInternetStatusProvider& provider);
void DavedBrowserMaxdomePluginInterface_GetProductName(char* buffer);
void DavedBrowserMaxdomePluginInterface_GetCustomerName(char* buffer);
// The connection type (1 Ethernet, 2 wireless) into *out and as the result; 1 without a provider.
int DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(int* out);

// The profile-status plug-in's functions: the software profile's switches.
int DavedBrowserProfileStatusPluginInterface_GetSkypeStatus();
int DavedBrowserProfileStatusPluginInterface_GetOpenBrowserStatus();
int DavedBrowserProfileStatusPluginInterface_GetMaxdomeStatus();
int DavedBrowserProfileStatusPluginInterface_GetNetflixStatus();
int DavedBrowserProfileStatusPluginInterface_GetNowtilusStatus();
int DavedBrowserProfileStatusPluginInterface_GetTopfunStatus();
int DavedBrowserProfileStatusPluginInterface_GetAntixStatus();

// The access rule of the plug-ins that reach the receiver's identity and settings (device
// identity, VOD, system information, profile status, device and display control): true only for
// the receiver's own pages (protocol "file") and for pages whose scheme and host are those of the
// customer's portal address (compared without regard to case; no portal address: none). A page's
// scheme and host cannot tell which file: pages are the receiver's: the engine's plug-in host
// asks DavedBrowserPluginInterface_IsTrustedAddress with the whole address first.
bool DavedBrowserPluginInterface_IsTrustedPage(const char* protocol, const char* host);
// The same for a page's whole address: of file: addresses only the receiver's own pages.
bool DavedBrowserPluginInterface_IsTrustedAddress(const char* address);
// The receiver's own pages: the files below the folder kReceiverPagesFolder of the root folder
// (quolt_root.h), named by a "file:" address with no host or "localhost"; the path
// percent-decoded and resolved, so that ".." and links that lead out of the folder do not count.
const char* const kReceiverPagesFolder = "/web";
std::string DavedBrowserPluginInterface_ReceiverPagesFolder();
bool DavedBrowserPluginInterface_IsReceiverPage(const char* address);

// Keep-alive functions, one per family (the browser interface, MD5, MAC address, profile status,
// the HbbTV add-on's hooks, the key-set hook): empty, called once by the browser core.
void init_hack_daved_internet_browser_interface();
void md5PluginHack();
void macIDPluginHack();
void profileStatusPluginHack();
void init_hack();
void init_hack_input_api();

#endif
