// Helpers that several utilities tests share: the bytes of a string and a buffer client that
// records each status it is given.
#ifndef TESTS_UTILITIES_UTILITIESTESTSUPPORT_H
#define TESTS_UTILITIES_UTILITIESTESTSUPPORT_H

#include "utilities/AnyBufferStatusClient.h"
#include "utilities/UString.h"

#include <string>
#include <utility>
#include <vector>

namespace utilitiestest {

// The bytes a string holds, as stored.
inline std::string bytesOf(const UString& s) { return std::string(s.charArray(), s.byteLength()); }

// Records each buffer status it is called with; last() is (~0u, ~0u) before the first.
class RecordingClient : public quolt::AnyBufferStatusClient {
public:
    void bufferStatus(unsigned used, unsigned free) override { calls.push_back({used, free}); }
    std::pair<unsigned, unsigned> last() const { return calls.empty() ? std::make_pair(~0u, ~0u) : calls.back(); }
    std::vector<std::pair<unsigned, unsigned>> calls;
};

}  // namespace utilitiestest

#endif
