#include "update/DcfLineReader.h"

#include "update/Burner.h"
#include "update/DCF.h"

#include <cstring>

namespace {
// The keys of the DCF lines read here.
enum {
    KEY_TARGET = 0,
    KEY_TARGET_ABSOLUTE = 1,
    KEY_CODE_SIZE = 3,
    KEY_ADDRESS = 5,
    KEY_AUTHENTICATION = 6,
    KEY_SOURCE_START = 7,
    KEY_SOURCE_END = 8,
    KEY_SOURCE_AUTHENTICATION = 9,
    KEY_PERMISSION = 12,
    KEY_WRITE_MODE = 13
};
}  // namespace

int DcfLineReader::countFiles(const DCF& dcf, unsigned maxFiles, const std::function<bool()>& keepGoing, unsigned& files) {
    files = 0;
    DCF::const_iterator it = dcf.begin();
    if (it != dcf.end()) ++it;
    for (; it != dcf.end() && keepGoing(); ++it) {
        int tag = it.tag();
        if (tag == DCF::TAG_END) break;
        if (tag == KEY_LOAD) ++files;
    }
    if (files > maxFiles) return 8;
    return files == 0 ? 3 : 0;
}

void DcfLineReader::read(const DCF& dcf, Burner& burner, const std::function<bool()>& keepGoing) {
    const unsigned char* textEnd = dcf.body() + dcf.textLength();
    int file = -1;
    int burn = -1;
    DCF::const_iterator it = dcf.begin();
    if (it != dcf.end()) ++it;
    if (it != dcf.end()) ++it;
    for (; it != dcf.end() && keepGoing(); ++it) {
        int tag = it.tag();
        if (tag == DCF::TAG_END) break;
        const unsigned char* value = it.data();
        unsigned long number = 0;
        IDCFProcessor::FileSpec* fileSpec = file >= 0 ? &fileSpecs[static_cast<size_t>(file)] : nullptr;
        IDCFProcessor::BurnSpec* burnSpec = burn >= 0 ? &burnSpecs[static_cast<size_t>(burn)] : nullptr;
        switch (tag) {
        case KEY_LOAD:
            if (static_cast<size_t>(file + 1) < fileSpecs.size()) fileSpecs[static_cast<size_t>(++file)].setName(value);
            break;
        case KEY_ADDRESS:
            if (fileSpec != nullptr && dcf.readNumber(value, number)) fileSpec->setAddress(static_cast<uint32_t>(number));
            break;
        case KEY_AUTHENTICATION:
            if (fileSpec != nullptr) {
                fileSpec->setAuthentication(value);
                if (m_authenticationForBurn && static_cast<size_t>(file) < burnSpecs.size()) {
                    burnSpecs[static_cast<size_t>(file)].setAuthentication(value);
                }
            }
            break;
        case KEY_WRITE_MODE:
            if (fileSpec != nullptr) {
                size_t length = dcfValueLength(value, textEnd);
                fileSpec->setWriteModeDirect(length <= 6 && memcmp(value, "direct", length) == 0);
            }
            break;
        case KEY_SOURCE_START:
            burn = burnCount < burnSpecs.size() ? static_cast<int>(burnCount++) : -1;
            if (burn >= 0 && dcf.readNumber(value, number)) {
                burnSpecs[static_cast<size_t>(burn)].setSourceStart(static_cast<uint32_t>(number));
            }
            break;
        case KEY_SOURCE_END:
            if (burnSpec != nullptr && dcf.readNumber(value, number)) burnSpec->setSourceEnd(static_cast<uint32_t>(number));
            break;
        case KEY_SOURCE_AUTHENTICATION:
            if (burnSpec != nullptr) burnSpec->setAuthentication(value);
            break;
        case KEY_TARGET:
        case KEY_TARGET_ABSOLUTE:
            if (burnSpec != nullptr) {
                if (tag == KEY_TARGET_ABSOLUTE) burnSpec->setTargetIsAbsolute(true);
                if (dcf.readNumber(value, number)) burnSpec->setTarget(static_cast<uint32_t>(number));
            }
            break;
        case KEY_CODE_SIZE:
            if (dcf.readNumber(value, number)) burner.SetCodeSize(number);
            break;
        case KEY_PERMISSION:
            permissionWanted = dcf.readNumber(value, number) && number != 0;
            break;
        default:
            texts.take(tag, value, textEnd);
            break;
        }
    }
}
