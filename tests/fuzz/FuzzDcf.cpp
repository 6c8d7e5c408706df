// The download control file's fuzz targets: a whole file through the view (trailer, signatures,
// identity, numbers and every line's key), and list lines through the list readers.
#include "tests/fuzz/FuzzTargets.h"

#include "update/DCF.h"

#include <memory>
#include <string>
#include <vector>

namespace {

unsigned sumOf(const unsigned char* bytes, unsigned length) {
    unsigned h = 0;
    for (unsigned i = 0; bytes != nullptr && i < length; ++i) h = h * 31 + bytes[i];
    return h;
}

// Every list item of the view until the first that is missing (a bounded number).
unsigned readLists(const DCF& dcf) {
    unsigned h = 0;
    std::vector<char> item(DCF::ITEM_ROOM);
    for (int (DCF::*reader)(int, char*) const : {&DCF::customer, &DCF::country, &DCF::deviceID}) {
        for (int n = 0; n < 2000 && (dcf.*reader)(n, item.data()) == 1; ++n) {
            h += sumOf(reinterpret_cast<const unsigned char*>(item.data()), static_cast<unsigned>(std::string(item.data()).size()));
        }
    }
    unsigned long min = 1, max = 2;
    if (dcf.versionRange(min, max)) h += static_cast<unsigned>(min + max);
    return h;
}

}  // namespace

unsigned fuzzDcfView(const uint8_t* data, size_t size) {
    // The file in a buffer of its own size, so that a read beyond it is seen.
    std::unique_ptr<unsigned char[]> file(new unsigned char[size > 0 ? size : 1]);
    std::copy(data, data + size, file.get());
    DCF dcf(file.get(), static_cast<unsigned>(size));
    unsigned h = dcf.textLength();
    // The name is not terminated: its value may be empty at the very end of the text.
    const unsigned char* name = dcf.name();
    if (name != nullptr && name < dcf.body() + dcf.textLength()) h += *name;
    h += static_cast<unsigned>(dcf.version() + dcf.oui());
    for (int n = 0; n < 16; ++n) {
        DCF::Signature signature = dcf.signature(n);
        if (signature.isNull()) break;
        h += signature.keyNo() + signature.length() + sumOf(signature.signatureBody(), signature.signatureLength());
    }
    unsigned lines = 0;
    for (DCF::const_iterator it = dcf.begin(); it != dcf.end() && lines < 100000; ++it, ++lines) {
        int tag = it.tag();
        h += static_cast<unsigned>(tag);
        unsigned long number = 0;
        if (tag < DCF::TAG_END && dcf.readNumber(it.data(), number)) h += static_cast<unsigned>(number);
    }
    return h + readLists(dcf);
}

unsigned fuzzDcfLists(const uint8_t* data, size_t size) {
    std::string text = "Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\n";
    text.append(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<unsigned char[]> file(new unsigned char[text.size()]);
    std::copy(text.begin(), text.end(), file.get());
    DCF dcf(file.get(), static_cast<unsigned>(text.size()));
    return readLists(dcf);
}
