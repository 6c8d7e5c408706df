// Shared by the over-air update signalling tests: sections of the python writer
// (tests/support/ssu_carousel.py), the receiver as its compatibility descriptors describe it, a
// notifier that records what it hears and a filter source that records its filters.
#ifndef TESTS_UPDATE_SSUTESTSUPPORT_H
#define TESTS_UPDATE_SSUTESTSUPPORT_H

#include "dsmcc_src/AnyCompatibilityHost.h"
#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"
#include "slx/dsmcc/AnySectionFilterSource.h"
#include "tests/support/PythonPeer.h"
#include "update/DiruSoftwareUpdateRecords.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ssutest {


using SsuBytes = std::vector<unsigned char>;

const unsigned kSsuOui = 0x0A1B2C;
const unsigned kSsuModel = 0x0102;
const unsigned kUntPid = 0x0501;

// The receiver as the writer's compatibility descriptors describe it.
class SsuTestHost : public AnyCompatibilityHost {
public:
    bool isDescriptionApplicable(unsigned kind, unsigned oui, unsigned model, unsigned, bool) override {
        return oui == kSsuOui && (kind == 0 || model == kSsuModel);
    }
    bool enhancedSsuEnabled() override { return true; }
};

struct SsuNotification {
    int downloadType;
    unsigned version;
    std::vector<std::string> texts;  // "lang:text"
    std::vector<DIRU_SoftwareUpdateSchedule> schedules;
};

class SsuRecordingNotifier : public AnyDiruSoftwareUpdateNotifier {
public:
    void notifySoftwareUpdateDetected(int downloadType, unsigned version, unsigned textCount,
                                      const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                      const DIRU_SoftwareUpdateSchedule* schedules) override {
        SsuNotification n{downloadType, version, {}, {}};
        for (unsigned i = 0; i < textCount; ++i) {
            n.texts.push_back(std::string(texts[i].language, 3) + ":" +
                              std::string(reinterpret_cast<const char*>(texts[i].text), texts[i].length));
        }
        n.schedules.assign(schedules, schedules + scheduleCount);
        notifications.push_back(n);
    }
    void notifyDownloadError(int) override {}
    std::vector<SsuNotification> notifications;
};

class SsuFilterSource : public AnySectionFilterSource {
public:
    void* requestSectionFilter(DIRU_FilterDescription& d) override { return requestSectionFilter(d, nullptr); }
    void* requestSectionFilter(DIRU_FilterDescription& d, AnyDiruSectionConsumer*) override {
        last = d;
        ++requests;
        return refuse ? nullptr : &requests;
    }
    int cancelSectionFilter(void* filter) override {
        if (filter != nullptr) ++cancels;
        return 0;
    }
    unsigned lookupAssociationTagInPmt(unsigned, bool) override { return 0x2000; }
    DsmccSectionConsumer* createSectionConsumer(AnyDsmccSectionProcessor*) override { return nullptr; }
    void destroySectionConsumer(DsmccSectionConsumer*, bool) override {}
    DIRU_FilterDescription last;
    int requests = 0;
    int cancels = 0;
    bool refuse = false;
};

// The sections of a file of the writer's records (PID, length, section).
inline std::vector<SsuBytes> ssuReadSections(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    std::vector<SsuBytes> sections;
    for (size_t at = 0; at + 4 <= s.size();) {
        size_t length = (static_cast<unsigned char>(s[at + 2]) << 8) | static_cast<unsigned char>(s[at + 3]);
        if (at + 4 + length > s.size()) break;
        sections.emplace_back(s.begin() + at + 4, s.begin() + at + 4 + length);
        at += 4 + length;
    }
    return sections;
}

// The sections of one case of the writer.
inline std::vector<SsuBytes> ssuCase(const std::string& name) {
    std::string out = quoltRootPath(("/ssu-" + name + ".sections").c_str());
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_TEST_SUPPORT) + "/ssu_carousel.py", "case " + name + " '" + out + "'"));
    std::vector<SsuBytes> sections = ssuReadSections(out);
    EXPECT_FALSE(sections.empty()) << name;
    return sections;
}

// The message body of a control section (after the 8-byte section and 12-byte message headers),
// with or without the CRC.
inline const unsigned char* ssuBody(const SsuBytes& section) { return section.data() + 20; }
inline unsigned ssuBodyLength(const SsuBytes& section, bool withCrc) {
    return static_cast<unsigned>(section.size() - 20 - (withCrc ? 0 : 4));
}

}  // namespace ssutest

#endif
