// What the publisher tests record and pass: a log of listener calls, and sample arguments. The
// records of neighbouring subsystems that the publishers only pass on by reference are stood for
// by plain storage, whose address the listeners record: a publisher must hand on the very object
// it was given.
#ifndef TESTS_IVRA_PUBLISHERS_PUBLISHERSAMPLES_H
#define TESTS_IVRA_PUBLISHERS_PUBLISHERSAMPLES_H

#include "ivra/publishers/MediaFileDetails.h"
#include "slx/core/TransportStreamAddress.h"
#include "utilities/BasicArrays.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

inline std::string address(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// Calls of every listener of a test, in the order they happened: "<listener>:<operation>(<args>)".
class CallLog {
public:
    void add(int listener, const char* operation, const std::string& arguments) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(std::to_string(listener) + ":" + operation + "(" + arguments + ")");
    }
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }
    // The calls of one listener, without its number.
    std::vector<std::string> callsOf(int listener) const {
        std::string prefix = std::to_string(listener) + ":";
        std::vector<std::string> found;
        for (const std::string& call : calls()) {
            if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call.substr(prefix.size()));
        }
        return found;
    }
    // The listener numbers in call order.
    std::vector<int> order() const {
        std::vector<int> numbers;
        for (const std::string& call : calls()) numbers.push_back(std::stoi(call));
        return numbers;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};

struct Samples {
    UString text{"sample text"};
    const char* name = "usb-stick";
    DateTime time{1700000000u};
    TransportStreamAddress address;
    VectorRazidud_uint8 plpIds;
    MediaFileDetails details;
    int values[3] = {1, 2, 3};
    alignas(std::max_align_t) unsigned char blob[256] = {};

    template <class T>
    T& ref() {
        return *reinterpret_cast<T*>(blob);
    }
    template <class T>
    T* as() {
        return reinterpret_cast<T*>(blob);
    }
    void* pointer() { return blob + 8; }
};

#endif
