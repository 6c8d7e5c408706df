// The receiver exports, under their names, the functions the browser plug-ins bind when the
// engine loads them: `nm -D` of the program lists each (C++ ones with their parameter types).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Runs nm on the built receiver and returns the names in its dynamic symbol table, which the test
// below compares as plain text. Each output line is cut at its second space, and the rest is the
// name. The set comes back empty when the pipe cannot be opened, and also when nm is absent or
// cannot read the program, so the caller has to check for empty before it draws conclusions from a
// missing name.
std::set<std::string> exportedNames() {
    // nm can list the same text twice: a C++ constructor or destructor usually has separate
    // symbols for complete and base objects, and both demangle to one spelling, such as
    // UString::UString(char const*). The set folds them into one entry.
    std::set<std::string> names;
    // -D reads the dynamic table, the one the loader binds against, so a function that is linked
    // in but not exported does not show up. --defined-only drops the symbols the program imports;
    // nm prints those with blanks in place of the address, which would upset the cut at the second
    // space. -C gives C++ names the spelling used in the list.
    std::string command = std::string("nm -D --defined-only -C ") + QUOLT_RECEIVER_PROGRAM;
    FILE* pipe = popen(command.c_str(), "r");
    // Null means that no pipe or process could be made. If only nm is missing, the shell still
    // starts and the loop below reads no line.
    if (!pipe) return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        // fgets keeps the line end; left on, it would be part of the name and no exact lookup
        // would match.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        // "<address> <kind> <name>"
        size_t first = text.find(' ');
        // In "00012340 T DavedInternetBrowserInterface_setZoom(int)" the spaces are at 8 and 10,
        // so the name starts at 11. Later spaces belong to the name, as in textEntered(char
        // const*). A line with fewer than two spaces leaves npos here and adds nothing.
        size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
        if (second != std::string::npos) names.insert(text.substr(second + 1));
    }
    // Waits for the command to end. Its exit status is not looked at: an nm that fails without
    // output shows up as an empty set.
    pclose(pipe);
    return names;
}

TEST(PluginExports, theReceiverExportsEveryNameThePluginsBind) {
    std::set<std::string> names = exportedNames();
    // Without this stop, an nm that printed nothing would make the loop report every name as not
    // exported and hide the real cause.
    ASSERT_FALSE(names.empty()) << "nm gave nothing";
    // Entries are matched as whole strings, so each must be spelled as nm -C prints it: char
    // const* rather than const char*, a comma and a space between parameters, no parameter names
    // and no return type. An entry without a parameter list, such as calculateMD5, expects C
    // linkage; with C++ linkage nm would print its parameters and the lookup would miss. Changing
    // setZoom(int) to setZoom(long) fails too, while a changed return type goes unnoticed.
    const char* const expected[] = {
        "DavedInternetBrowserInterface_registerCallbacks(jsplugin_obj*, DavedInternetBrowserCallbacks&)",
        "DavedInternetBrowserInterface_unregisterCallbacks(jsplugin_obj*)",
        "DavedInternetBrowserInterface_OpenURL(char const*)",
        "DavedInternetBrowserInterface_Stop()",
        "DavedInternetBrowserInterface_Back()",
        "DavedInternetBrowserInterface_Forward()",
        "DavedInternetBrowserInterface_Reload()",
        "DavedInternetBrowserInterface_Exit()",
        "DavedInternetBrowserInterface_OpenAddressEntryDialog()",
        "DavedInternetBrowserInterface_OpenSettingsDialog()",
        "DavedInternetBrowserInterface_getLastRequestedFile()",
        "DavedInternetBrowserInterface_GetURLSuggestionsFromHistory(char const*, int&)",
        "DavedInternetBrowserInterface_showTooltip()",
        "DavedInternetBrowserInterface_hideTooltip()",
        "DavedInternetBrowserInterface_generateBookmarkData(char const*, GOGI_BookmarkData*)",
        "DavedInternetBrowserInterface_generateFolderData(char const*, GOGI_BookmarkData*)",
        "DavedInternetBrowserInterface_addBookmarkItem(GOGI_BookmarkData*, BookmarkItem*, BookmarkItem**)",
        "DavedInternetBrowserInterface_removeBookmarkItem(BookmarkItem*)",
        "DavedInternetBrowserInterface_getRootBookmarkItem(BookmarkItem**)",
        "DavedInternetBrowserInterface_getFirstBookmarkItem(BookmarkItem*, BookmarkItem**)",
        "DavedInternetBrowserInterface_getNextBookmarkItem(BookmarkItem*, BookmarkItem**)",
        "DavedInternetBrowserInterface_getBookmarkItemData(BookmarkItem*, GOGI_BookmarkData*)",
        "DavedInternetBrowserInterface_showAddBookmarkDialog()",
        "DavedInternetBrowserInterface_showBookmarkDialog()",
        "DavedInternetBrowserInterface_showAddSpeeddialDialog()",
        "DavedInternetBrowserInterface_getCurrentURL()",
        "DavedInternetBrowserInterface_isCurrentURLBookmarked()",
        "DavedInternetBrowserInterface_getSpeedDialFolder(BookmarkItem**)",
        "DavedInternetBrowserInterface_addCurrentPageToSpeedDial(int)",
        "DavedInternetBrowserInterface_showHistoryDialog()",
        "DavedInternetBrowserInterface_getHistoryCount()",
        "DavedInternetBrowserInterface_getGlobalHistory(int, char*, int*, char*, int*, long*, long*)",
        "DavedInternetBrowserInterface_clearHistory()",
        "DavedInternetBrowserInterface_clearCookies()",
        "DavedInternetBrowserInterface_clearAllBrowserData()",
        "DavedInternetBrowserInterface_setZoom(int)",
        "DavedInternetBrowserInterface_showZoomDialog()",
        "DavedInternetBrowserInterface_openVirtualKeyboard(bool)",
        "DavedInternetBrowserInterface_closeVirtualKeyboard()",
        "DavedInternetBrowserInterface_isLastKeySentFromRC()",
        "DavedDialogWindowManager::getInstance()",
        "DavedDialogWindowManager::getDavedDialogWindow(long)",
        "DavedDialogWindowManager::destroyDialogWindow(DavedDialogWindow*)",
        "DavedDialogWindow::getDialogType()",
        "DavedKeyboardDialogWindow::textEntered(char const*)",
        "DavedKeyboardDialogWindow::getInputRect()",
        "calculateMD5",
        "getMD5DigestLength",
        "getMacId",
        "ZAZ_DiscretixDrmSetLicenseUrl",
        "DavedBrowserMaxdomePluginInterface_InitInternetStatusProvider(AnyWebBrowserInternetStatusProvider const&)",
        "DavedBrowserMaxdomePluginInterface_GetProductName(char*)",
        "DavedBrowserMaxdomePluginInterface_GetCustomerName(char*)",
        "DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(int*)",
        "DavedBrowserProfileStatusPluginInterface_GetSkypeStatus()",
        "DavedBrowserProfileStatusPluginInterface_GetOpenBrowserStatus()",
        "DavedBrowserProfileStatusPluginInterface_GetMaxdomeStatus()",
        "DavedBrowserProfileStatusPluginInterface_GetNetflixStatus()",
        "DavedBrowserProfileStatusPluginInterface_GetNowtilusStatus()",
        "DavedBrowserProfileStatusPluginInterface_GetTopfunStatus()",
        "DavedBrowserProfileStatusPluginInterface_GetAntixStatus()",
        "ZAZ_DownloadInitialise",
        "ZAZ_DownloadStart",
        "ZAZ_SoftwareVersion",
        "ZAZ_SoftwareMinorVersion",
        "UString::UString(char const*)",
        "UString::~UString()",
        "UString::operator=(char const*)",
        "UString::operator+=(char const*)",
        "DavedBrowserPluginInterface_IsTrustedPage(char const*, char const*)",
        "init_hack_daved_internet_browser_interface()",
        "md5PluginHack()",
        "macIDPluginHack()",
        "profileStatusPluginHack()",
        "init_hack()",
        "init_hack_input_api()",
        // The device and display control plug-ins' call functions.
        "DeviceControlPlugin_getMacAddress(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_getMenulanguage(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_setMenulanguage(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_getSoftwareVersion(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_getIPSettings(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_getTvType(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_setTvType(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_setVolume(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DeviceControlPlugin_getVolume(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DisplayControlPlugin_setScartMode(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DisplayControlPlugin_setDisplayFormat(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DisplayControlPlugin_setHdmiResolution(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DisplayControlPlugin_getScartMode(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DisplayControlPlugin_getDisplayFormat(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "DisplayControlPlugin_getHdmiResolution(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value*)",
        "deviceControlPluginHack()",
    };
    // EXPECT lets the loop go on after a miss, so one run names each missing function. Exports
    // beyond the list are not reported.
    for (const char* name : expected) EXPECT_EQ(1u, names.count(name)) << name << " is not exported";
}

}  // namespace
