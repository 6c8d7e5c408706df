#include "slx/guide/EITEventRecord.h"

#include <cstring>
#include <new>

EITEventRecord::EITEventRecord(const EITEventRecord& other) : m_key(other.m_key), m_loop(nullptr) {
    if (other.m_loop != nullptr) copyDescriptorList(other.m_loop);
}

EITEventRecord& EITEventRecord::operator=(const EITEventRecord& other) {
    if (this == &other) return *this;
    m_key = other.m_key;
    if (other.m_loop != nullptr) {
        copyDescriptorList(other.m_loop);
    } else {
        delete[] m_loop;
        m_loop = nullptr;
    }
    return *this;
}

bool EITEventRecord::store(const unsigned char* header, const unsigned char* body, unsigned count) {
    delete[] m_loop;
    m_loop = nullptr;
    unsigned char* copy = new (std::nothrow) unsigned char[count + 2];
    if (copy == nullptr) return false;
    copy[0] = header[0];
    copy[1] = header[1];
    if (count > 0) std::memcpy(copy + 2, body, count);
    m_loop = copy;
    return true;
}

bool EITEventRecord::copyDescriptorList(const unsigned char* bytes) {
    if (bytes == nullptr || EITEventDescriptorList::loopLength(bytes) > MAXIMUM_LOOP_LENGTH) {
        delete[] m_loop;
        m_loop = nullptr;
        return false;
    }
    return store(bytes, bytes + 2, EITEventDescriptorList::loopLength(bytes));
}

void EITEventRecord::settle(bool copied, const EITEventParseParams& params) {
    if (copied) {
        m_key.setState(params.state());
        m_key.setLanguageCode(params.languageCode());
    } else {
        m_key.setState(EVENT_NOT_WANTED);
    }
}

bool EITEventRecord::copyDescriptorList(const unsigned char* bytes, const EITEventParseParams& params) {
    bool copied = copyDescriptorList(bytes);
    settle(copied, params);
    return copied;
}

bool EITEventRecord::copyDescriptorList(const DescriptorList& list, const EITEventParseParams& params) {
    unsigned count = list.length();
    bool copied = false;
    if (list.isValid() && count <= MAXIMUM_LOOP_LENGTH) {
        unsigned char header[2] = {static_cast<unsigned char>(count >> 8), static_cast<unsigned char>(count)};
        copied = store(header, list.body(), count);
    } else {
        delete[] m_loop;
        m_loop = nullptr;
    }
    settle(copied, params);
    return copied;
}
