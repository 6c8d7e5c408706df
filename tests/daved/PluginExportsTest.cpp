// The receiver's functions the browser plug-ins call, without an open internet browser.
#include "daved/PluginExports.h"

#include "daved/AnyCustomerDataProvider.h"
#include "daved/AnyWebBrowserInternetStatusProvider.h"
#include "profile/ProfileAccessors.h"

#include "tests/daved/PortalCustomerData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The digest is raw bytes and may contain zeros, so its length is passed. Two digits per byte keep
// the leading zero, as 9 becomes "09", and pair has room for them and the terminator.
std::string hex(const unsigned char* digest, int length) {
    std::string text;
    char pair[3];
    for (int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

TEST(PluginExports, md5OfThePublishedTestValues) {
    // The digest buffers below have this size; calculateMD5 is not told how long they are.
    EXPECT_EQ(16, getMD5DigestLength());
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const Case& c : cases) {
        unsigned char digest[16] = {0};
        std::string text = c.text;
        // The result is the caller's own buffer, so success can be checked in the same expression.
        // An empty text of length 0 is valid input and has a digest of its own.
        EXPECT_EQ(digest, calculateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest));
        EXPECT_EQ(c.digest, hex(digest, 16)) << c.text;
    }
    // A missing buffer is refused, and so is missing data with a length of 3.
    EXPECT_EQ(nullptr, calculateMD5(reinterpret_cast<const unsigned char*>("abc"), 3, nullptr));
    EXPECT_EQ(nullptr, calculateMD5(nullptr, 3, nullptr));
}

// Without an open internet browser every call answers 0 or null, but the four that need none.
TEST(PluginExports, theBrowserFamilyAnswersNothingWithoutAnOpenBrowser) {
    DavedInternetBrowserCallbacks callbacks = {};
    jsplugin_obj obj = {nullptr};
    EXPECT_FALSE(DavedInternetBrowserInterface_registerCallbacks(&obj, callbacks));
    EXPECT_FALSE(DavedInternetBrowserInterface_unregisterCallbacks(&obj));
    EXPECT_FALSE(DavedInternetBrowserInterface_OpenURL("http://127.0.0.1/"));
    // Functions without arguments share one table, so that another of this kind needs just a new
    // entry.
    bool (*const plain[])() = {DavedInternetBrowserInterface_Stop, DavedInternetBrowserInterface_Back,
                               DavedInternetBrowserInterface_Forward, DavedInternetBrowserInterface_Reload,
                               DavedInternetBrowserInterface_OpenAddressEntryDialog, DavedInternetBrowserInterface_OpenSettingsDialog,
                               DavedInternetBrowserInterface_showTooltip, DavedInternetBrowserInterface_hideTooltip,
                               DavedInternetBrowserInterface_showAddBookmarkDialog, DavedInternetBrowserInterface_showBookmarkDialog,
                               DavedInternetBrowserInterface_showAddSpeeddialDialog, DavedInternetBrowserInterface_isCurrentURLBookmarked,
                               DavedInternetBrowserInterface_showHistoryDialog, DavedInternetBrowserInterface_clearHistory,
                               DavedInternetBrowserInterface_clearCookies, DavedInternetBrowserInterface_clearAllBrowserData,
                               DavedInternetBrowserInterface_showZoomDialog, DavedInternetBrowserInterface_isLastKeySentFromRC,
                               DavedInternetBrowserInterface_Exit};
    for (auto call : plain) EXPECT_FALSE(call());
    EXPECT_EQ(nullptr, DavedInternetBrowserInterface_getLastRequestedFile());
    EXPECT_EQ(nullptr, DavedInternetBrowserInterface_getCurrentURL());
    // A value other than 0 shows that the count is reset even when no list is given; a caller
    // looping up to the count then does nothing.
    int count = 7;
    EXPECT_EQ(nullptr, DavedInternetBrowserInterface_GetURLSuggestionsFromHistory("q", count));
    EXPECT_EQ(0, count);
    // Only a pointer that is not null, never read through, to show that a failing call sets it to
    // null.
    BookmarkItem* item = reinterpret_cast<BookmarkItem*>(&obj);
    EXPECT_FALSE(DavedInternetBrowserInterface_getRootBookmarkItem(&item));
    EXPECT_EQ(nullptr, item);
    EXPECT_FALSE(DavedInternetBrowserInterface_generateBookmarkData("x", nullptr));
    EXPECT_FALSE(DavedInternetBrowserInterface_addCurrentPageToSpeedDial(1));
    EXPECT_EQ(0, DavedInternetBrowserInterface_getHistoryCount());
    EXPECT_FALSE(DavedInternetBrowserInterface_getGlobalHistory(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(DavedInternetBrowserInterface_setZoom(2));
    // Opening, hiding and closing the keyboard succeed with no browser there.
    EXPECT_TRUE(DavedInternetBrowserInterface_openVirtualKeyboard(true));
    EXPECT_TRUE(DavedInternetBrowserInterface_openVirtualKeyboard(false));
    EXPECT_TRUE(DavedInternetBrowserInterface_closeVirtualKeyboard());
}

// Answers 2, a value that differs from the default of 1, so the test can see that a provider is
// being asked.
struct Wireless : AnyWebBrowserInternetStatusProvider {
    bool getInternetStatus(InternetParams& params) const override {
        params.flags[InternetParams::CONNECTED] = 1;
        params.value1 = 2;
        return true;
    }
};

// The internet status is Ethernet (1) until a provider is given; only the first provider counts.
TEST(PluginExports, theInternetStatusComesFromTheFirstProvider) {
    int out = 0;
    // The status comes back both as the result and through the pointer, which may be null as in
    // the last call. The default has to be checked first: once a provider is given, it stays.
    EXPECT_EQ(1, DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(&out));
    EXPECT_EQ(1, out);
    // Static because the provider stays registered after the test ends; a local object would leave
    // a dangling reference.
    static Wireless wireless;
    static Wireless later;
    DavedBrowserMaxdomePluginInterface_InitInternetStatusProvider(wireless);
    DavedBrowserMaxdomePluginInterface_InitInternetStatusProvider(later);
    EXPECT_EQ(2, DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(&out));
    EXPECT_EQ(2, out);
    EXPECT_EQ(2, DavedBrowserMaxdomePluginInterface_GetCurrentInternetStatus(nullptr));
}

TEST(PluginExports, theCustomerNameIsCutToTheBuffer) {
    Profile_SetCustomerName("PULMO");
    // The function is not told the size, so callers must give it a buffer of at least this
    // constant.
    char buffer[kPluginTextBufferSize];
    DavedBrowserMaxdomePluginInterface_GetCustomerName(buffer);
    EXPECT_EQ(std::string("PULMO"), buffer);
    // The name is shared by the whole process and is emptied for the tests that follow.
    Profile_SetCustomerName("");
}

// The receiver's own pages and the portal's scheme and host only.
TEST(PluginExports, onlyTheReceiversPagesAndThePortalsAreTrusted) {
    // Lives on the stack while registered as the provider, which is why the registration is taken
    // back before the test returns.
    PortalCustomerData portal;
    setCustomerDataProvider(&portal);
    struct Case {
        const char* portal;
        const char* protocol;
        const char* host;
        bool trusted;
    } cases[] = {
        {"", "file", "", true},
        {"", "FILE", nullptr, true},
        {"", "https", "portal.example", false},
        {"https://Portal.Example:8443/start?x=1", "https", "portal.example", true},
        {"https://portal.example/", "https", "PORTAL.example", true},
        {"https://portal.example/", "http", "portal.example", false},
        {"https://portal.example/", "https", "evil.example", false},
        {"https://portal.example/", "https", "portal.example.evil", false},
        {"https://portal.example/", "https", "", false},
        {"https://user@portal.example/", "https", "portal.example", true},
        {"https://[::1]:9/", "https", "[::1]", true},
        {"http://127.0.0.1:8080/p", "http", "127.0.0.1", true},
        {"portal.example", "https", "portal.example", false},
        {"https:///path", "https", "", false},
        {"https://portal.example/", nullptr, "portal.example", false},
    };
    for (const Case& c : cases) {
        // Changed without registering again: the portal's address is read anew on each call.
        portal.portal = c.portal;
        EXPECT_EQ(c.trusted, DavedBrowserPluginInterface_IsTrustedPage(c.protocol, c.host))
            << c.portal << " / " << (c.protocol ? c.protocol : "null") << " " << (c.host ? c.host : "null");
    }
    setCustomerDataProvider(nullptr);
}

// Of file: addresses only the pages in the receiver's page folder ("/web" of the root folder),
// as they really are: no way out through "..", a link, a look-alike folder or another host.
TEST(PluginExports, ofFileAddressesOnlyTheReceiversPageFolderIsTrusted) {
    // The variable has to be set by whoever runs the tests, as a string cannot be made from a null
    // pointer.
    const std::string root = getenv("QUOLT_ROOT");
    const std::string web = root + "/web";
    ASSERT_EQ(web, DavedBrowserPluginInterface_ReceiverPagesFolder());
    // The folder webx begins with the same letters as web but lies beside it, so a plain prefix
    // comparison would let its pages in. The parent comes before its subfolder, and none of them
    // may exist yet.
    for (const std::string& folder : {web, web + "/sub", root + "/webx"}) ASSERT_EQ(0, mkdir(folder.c_str(), 0755)) << folder;
    // The files outside exist too, so their refusal is due to where they lie and not to their
    // absence.
    for (const std::string& file : {web + "/index.html", web + "/sub/a b.html", root + "/other.html", root + "/webx/evil.html"})
        std::ofstream(file) << "<html></html>";
    // By name out.html lies in the page folder, but it leads to a file outside.
    ASSERT_EQ(0, symlink((root + "/other.html").c_str(), (web + "/out.html").c_str()));
    // The same with a folder: up/other.html is really other.html in the root.
    ASSERT_EQ(0, symlink(root.c_str(), (web + "/up").c_str()));
    PortalCustomerData portal;
    portal.portal = "https://portal.example/";
    setCustomerDataProvider(&portal);
    struct Case {
        std::string address;
        bool trusted;
    } cases[] = {
        {"file://" + web + "/index.html", true},
        {"file://localhost" + web + "/index.html", true},
        {"FILE://" + web + "/index.html?x=1#top", true},
        {"file://" + web + "/sub/a%20b.html", true},
        {"file://" + web + "/sub/../index.html", true},
        {"file://" + root + "/other.html", false},
        {"file://" + web + "/../other.html", false},
        {"file://" + web + "/%2e%2e/other.html", false},
        {"file://" + web + "/out.html", false},
        {"file://" + web + "/up/other.html", false},
        {"file://" + root + "/webx/evil.html", false},
        {"file://host.example" + web + "/index.html", false},
        {"file://" + web + "/missing.html", false},
        {"file://" + web, false},
        {"file://" + web + "/index.html%00.png", false},
        {"file:" + web + "/index.html", false},
        {"https://portal.example/start", true},
        {"https://other.example/start", false},
    };
    // The address is judged after decoding and resolving: a%20b.html finds the file with a space,
    // %2e%2e counts as "..", and ?x=1#top is cut off. A zero byte, a missing file, the folder
    // itself and "file:" without slashes are refused. Addresses of other schemes are left to the
    // portal comparison.
    for (const Case& c : cases) EXPECT_EQ(c.trusted, DavedBrowserPluginInterface_IsTrustedAddress(c.address.c_str())) << c.address;
    setCustomerDataProvider(nullptr);
}

// The pages of the browser's HTML themes (DAVED_DIR/htmlui) are the receiver's too; the rest of
// DAVED_DIR is not.
TEST(PluginExports, theBrowserThemesAreTheReceiversPages) {
    const std::string root = getenv("QUOLT_ROOT");
    const std::string daved = root + "/daved_dir";
    // Listed from the outside in, since mkdir makes one level at a time.
    for (const std::string& folder : {daved, daved + "/htmlui", daved + "/htmlui/default", daved + "/htmluix"})
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755)) << folder;
    for (const std::string& file : {daved + "/htmlui/default/dialog.html", daved + "/provisioning", daved + "/htmluix/evil.html"})
        std::ofstream(file) << "<html></html>";
    const char* before = getenv("DAVED_DIR");
    // Copied before the change, because the text getenv points to may not survive setenv.
    // Afterwards the pointer only tells whether there was a value.
    const std::string kept = before ? before : "";
    setenv("DAVED_DIR", daved.c_str(), 1);
    struct Case {
        std::string address;
        bool trusted;
    } cases[] = {
        {"file://localhost" + daved + "/htmlui/default/dialog.html", true},
        {"file://" + daved + "/htmlui/default/../default/dialog.html", true},
        {"file://" + daved + "/htmlui/../provisioning", false},
        {"file://" + daved + "/provisioning", false},
        {"file://" + daved + "/htmluix/evil.html", false},
    };
    // Going up and down again within htmlui is accepted, while htmlui/../provisioning resolves to
    // a file beside it and is refused.
    for (const Case& c : cases) EXPECT_EQ(c.trusted, DavedBrowserPluginInterface_IsTrustedAddress(c.address.c_str())) << c.address;
    unsetenv("DAVED_DIR");
    // The very address accepted above is refused once the variable is gone, so the folder is
    // looked up on each call and an unset variable opens no other place.
    EXPECT_FALSE(DavedBrowserPluginInterface_IsTrustedAddress(("file://" + daved + "/htmlui/default/dialog.html").c_str()));
    // If the variable was not set before, it stays unset.
    if (before) setenv("DAVED_DIR", kept.c_str(), 1);
}

}  // namespace
