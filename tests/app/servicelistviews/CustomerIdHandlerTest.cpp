// The customer table: entries found by id with their fields, and the answers for a missing file
// and an unknown id.
#include "app/servicelistviews/CustomerIdHandler.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace servicelistviewstest {

namespace {

// Writes the customer table at its place under the test's root folder.
void customerWriteTable(const std::string& text) {
    mkdir(quoltRootPath("/root").c_str(), 0755);
    std::ofstream(quoltRootPath("/root/customers.cfg")) << text;
}

const char kCustomerTable[] =
    "[NAME] before any entry\n"
    "[CID] 17\n"
    "[NAME] First Customer\n"
    "[PORTAL] http://portal.example/one\n"
    "[PORTAL_UA] PortalAgent/1.0\n"
    "[CERTIFICATE] one.pem\n"
    "[IPLAYER_UA] Player/2.1 (box)\n"
    "[UNKNOWN] ignored\n"
    "\n"
    "  [CID]=0x2A\r\n"
    "  [NAME] = Second   \r\n"
    "[PORTAL]=http://portal.example/two\r\n"
    "[CID] twelve\n"
    "[NAME] Unreadable id\n"
    "[CID] 99\n"
    "[NAME] Old name\n"
    "[NAME] Last\n"
    "[CID] 17\n"
    "[NAME] Duplicate id\n";

}  // namespace

TEST(CustomerIdHandlerTable, FindsEntriesByIdWithTheirFields) {
    customerWriteTable(kCustomerTable);
    CustomerIdHandler handler;
    struct Case {
        unsigned id;
        const char *name, *portal, *portalUserAgent, *certificate, *iPlayerUserAgent;
    } cases[] = {
        {17, "First Customer", "http://portal.example/one", "PortalAgent/1.0", "one.pem", "Player/2.1 (box)"},
        {42, "Second", "http://portal.example/two", "", "", ""},
        {99, "Last", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CustomerConfigurationEntry entry;
        ASSERT_TRUE(handler.findCustomerFromId(c.id, entry)) << c.id;
        EXPECT_EQ(c.id, entry.id);
        EXPECT_STREQ(c.name, entry.name.charArray()) << c.id;
        EXPECT_STREQ(c.portal, entry.portal.charArray()) << c.id;
        EXPECT_STREQ(c.portalUserAgent, entry.portalUserAgent.charArray()) << c.id;
        EXPECT_STREQ(c.certificate, entry.certificate.charArray()) << c.id;
        EXPECT_STREQ(c.iPlayerUserAgent, entry.iPlayerUserAgent.charArray()) << c.id;
    }
}

// An unknown id, an unreadable one and a missing file leave the entry as it was.
TEST(CustomerIdHandlerTable, UnknownIdAndMissingFileFindNothing) {
    CustomerConfigurationEntry entry;
    entry.name = UString("kept");
    EXPECT_FALSE(CustomerIdHandler().findCustomerFromId(17, entry));
    EXPECT_FALSE(CustomerIdHandler("/nonexistent/customers.cfg").findCustomerFromId(17, entry));
    customerWriteTable(kCustomerTable);
    for (unsigned id : {0u, 12u, 18u, 0xFFFFFFFFu}) EXPECT_FALSE(CustomerIdHandler().findCustomerFromId(id, entry)) << id;
    EXPECT_STREQ("kept", entry.name.charArray());
    customerWriteTable("");
    EXPECT_FALSE(CustomerIdHandler().findCustomerFromId(17, entry));
}

}  // namespace servicelistviewstest
