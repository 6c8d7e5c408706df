// The functions the browser plug-ins (modules of DAVED_DIR/plugins, platform/browser/engine/
// jsplugin.h) call in the receiver's process: resolved by name when the engine loads a module,
// so the names (C++ ones with their parameter types) must not change. The receiver exports its
// symbols; the browser core's initialisation calls the keep-alive functions so that every family
// is linked into the program.
//
// The dialog window functions the dialog plug-in binds are members of the dialog classes
// (daved/DavedDialogWindowManager.h, DavedDialogWindow.h, DavedKeyboardDialogWindow.h):
// DavedDialogWindowManager's getInstance, getDavedDialogWindow and destroyDialogWindow,
// DavedDialogWindow::getDialogType and the virtual operations in their order, and
// DavedKeyboardDialogWindow's textEntered and getInputRect.
//
// The open internet browser family answers 0, false or null while the message processor or its
// open internet browser does not exist, except _Exit (true while the processor exists),
// _openVirtualKeyboard, _closeVirtualKeyboard (true) and _isLastKeySentFromRC (the processor's
// flag). The plug-ins call them inside engine slices on the browser command thread.
#ifndef DAVED_PLUGINEXPORTS_H
#define DAVED_PLUGINEXPORTS_H

#include "platform/browser/engine/jsplugin.h"

#include <string>

class AnyWebBrowserInternetStatusProvider;
struct GOGI_BookmarkData;  // platform/browser/engine/DavedEngine.h
struct BookmarkItem;

// The call-backs a bookmarks or navigator plug-in registers for its object (any may be null),
// called on the browser command thread after the engine slice that saw the event, in the order
// the objects registered. Texts last for the call only.
struct DavedInternetBrowserCallbacks {
    void (*loadingStarted)(jsplugin_obj* obj);
    // finished: true when the load ended with the engine's status 3 (stopped).
    void (*loadingFinished)(jsplugin_obj* obj, bool stopped);
    // The bytes expected, the bytes received and the share loaded in percent.
    void (*loadingProgress)(jsplugin_obj* obj, unsigned long long expected, unsigned long long received, int percent);
    void (*titleChanged)(jsplugin_obj* obj, const char* title);
    // "" for the browser's own (file:) pages.
    void (*urlChanged)(jsplugin_obj* obj, const char* url);
    // "" when the pointer or highlight is on no link.
    void (*selectedLinkChanged)(jsplugin_obj* obj, const char* url);
    void (*bookmarksUpdated)(jsplugin_obj* obj);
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
// At most nine hosts of the history's addresses that the text occurs in; the caller frees each
// text and the array with delete[]; null with count 0 when none.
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
// (quolt_root.h) and those of the browser's HTML themes (the folder kBrowserThemesFolder of
// DAVED_DIR), named by a "file:" address with no host or "localhost"; the path percent-decoded
// and resolved, so that ".." and links that lead out of the folder do not count.
const char* const kReceiverPagesFolder = "/web";
const char* const kBrowserThemesFolder = "htmlui";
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
