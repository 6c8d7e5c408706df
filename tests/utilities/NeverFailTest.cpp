#include "utilities/NeverFail.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

unsigned s_handlerCalls = 0;
unsigned s_lastSize = 0;
void countingHandler(unsigned size) {
    ++s_handlerCalls;
    s_lastSize = size;
}

// Arrays from the never-fail allocation go back with plain delete[] (checked for a mismatched
// pair in the sanitizer build), objects with plain delete.
TEST(NeverFail, ArraysAndObjectsPairWithTheirOrdinaryRelease) {
    char* text = new (quolt::neverFail) char[6];
    memcpy(text, "hello", 6);
    EXPECT_STREQ("hello", text);
    delete[] text;
    int* value = new (quolt::neverFail) int(3);
    EXPECT_EQ(3, *value);
    delete value;
    void* raw = quolt::neverFailAllocate(0);
    EXPECT_NE(nullptr, raw);
    ::operator delete(raw);
}

TEST(NeverFail, TheHandlerIsCalledUntilTheHeapGives) {
    quolt::NeverFailHandler previous = quolt::setNeverFailHandler(countingHandler);
    s_handlerCalls = 0;
    quolt::neverFailInjectFailures(3);
    char* p = new (quolt::neverFail) char[40];
    EXPECT_NE(nullptr, p);
    EXPECT_EQ(3u, s_handlerCalls);
    EXPECT_EQ(40u, s_lastSize);
    delete[] p;
    EXPECT_EQ(countingHandler, quolt::setNeverFailHandler(previous));
}

}  // namespace
