#include "network/CurlStringList.h"


#include <curl/curl.h>
#include <new>

namespace Curl {

bool StringList::append(const char* text) {
    if (text == nullptr) return false;
    if (m_impl == nullptr) m_impl = new (std::nothrow) StringListImpl;
    if (m_impl == nullptr) return false;
    curl_slist* grown = curl_slist_append(m_impl->m_head, text);
    if (grown == nullptr) return false;
    m_impl->m_head = grown;
    return true;
}

bool StringList::appendAll(const StringList& other) {
    if (other.m_impl == nullptr) return true;
    for (curl_slist* line = other.m_impl->m_head; line != nullptr; line = line->next) {
        if (!append(line->data)) return false;
    }
    return true;
}

void StringList::clear() {
    if (m_impl == nullptr) return;
    curl_slist_free_all(m_impl->m_head);
    delete m_impl;
    m_impl = nullptr;
}

}  // namespace Curl
