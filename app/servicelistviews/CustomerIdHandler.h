// CustomerIdHandler: the customer table, a text file ("/root/customers.cfg" under the root
// folder) of entries that set the portal and user agents a customer's receivers use. Each line is
// a tag and its value; an entry starts at its "[CID]" line and holds the lines up to the next one:
//
//   [CID] 1234              customer id, decimal (or hexadecimal with 0x)
//   [NAME] Example          [PORTAL] portal address       [PORTAL_UA] portal user agent
//   [CERTIFICATE] file      [IPLAYER_UA] iPlayer user agent
//
// A value follows its tag after optional blanks and an optional '='; trailing blanks go. Lines
// before the first "[CID]", unknown tags and entries whose id does not read as a number are
// ignored; a tag given twice in an entry keeps its last value.
#ifndef APP_SERVICELISTVIEWS_CUSTOMERIDHANDLER_H
#define APP_SERVICELISTVIEWS_CUSTOMERIDHANDLER_H

#include "utilities/UString.h"

#include <string>

struct CustomerConfigurationEntry {
    unsigned id = 0;
    UString name;
    UString portal;
    UString portalUserAgent;
    UString certificate;
    UString iPlayerUserAgent;
};

class CustomerIdHandler {
public:
    // The table at "/root/customers.cfg" under the root folder.
    CustomerIdHandler();
    explicit CustomerIdHandler(const std::string& path) : m_path(path) {}

    // Fills the entry of the first customer with the id; false (the entry unchanged) when the
    // file cannot be read or holds no such customer.
    bool findCustomerFromId(unsigned id, CustomerConfigurationEntry& entry) const;

private:
    std::string m_path;
};

#endif
