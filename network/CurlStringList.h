// Curl::StringList: request header lines as a libcurl string list, made on first use.
#ifndef NETWORK_CURLSTRINGLIST_H
#define NETWORK_CURLSTRINGLIST_H

struct curl_slist;

namespace Curl {

class StringListImpl {
public:
    curl_slist* head() const { return m_head; }

private:
    friend class StringList;
    curl_slist* m_head = nullptr;
};

class StringList {
public:
    StringList() = default;
    ~StringList() { clear(); }
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // Appends a copy of the text; false when libcurl refuses (or for a null text).
    bool append(const char* text);
    // Appends a copy of every line of the other list; false when one is refused.
    bool appendAll(const StringList& other);
    void clear();
    bool empty() const { return m_impl == nullptr || m_impl->head() == nullptr; }
    // The record whose head() libcurl is given; null while the list was never used.
    const StringListImpl* impl() const { return m_impl; }

private:
    StringListImpl* m_impl = nullptr;
};

}  // namespace Curl

#endif
