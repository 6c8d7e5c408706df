// The over-air update signalling's fuzz targets: update notification table sections, SSU DSI and
// DII messages and UK DSI messages, each read as the receiver meets them on a carousel PID, then
// asked everything they answer.
#include "tests/fuzz/FuzzTargets.h"

#include "dsmcc_src/AnyCompatibilityHost.h"
#include "dsmcc_src/DownloadInfoIndicationSSU.h"
#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"
#include "slx/dsmcc/AnySectionFilterSource.h"
#include "update/DiruSoftwareUpdateRecords.h"
#include "update/DownloadServerInitiateSSU.h"
#include "update/DownloadServerInitiateUK.h"
#include "update/UpdateNotificationTable.h"

#include <memory>
#include <vector>

namespace {

// The receiver of the seeds' writer (tests/support/ssu_carousel.py).
class FuzzSsuHost : public AnyCompatibilityHost {
public:
    // Kind 0 is matched by OUI alone; other kinds need the model as well. With OUI 0x0A1B2C and
    // model 0x0103, kind 0 is accepted and kind 1 refused.
    bool isDescriptionApplicable(unsigned kind, unsigned oui, unsigned model, unsigned, bool) override {
        return oui == 0x0A1B2C && (kind == 0 || model == 0x0102);
    }
    bool enhancedSsuEnabled() override { return true; }
};

// Folds what it is told into sum, so the arrays behind each notification are really read while the
// call lasts.
class FuzzSsuNotifier : public AnyDiruSoftwareUpdateNotifier {
public:
    void notifySoftwareUpdateDetected(int type, unsigned version, unsigned textCount,
                                      const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                      const DIRU_SoftwareUpdateSchedule* schedules) override {
        sum += static_cast<unsigned>(type) + version + scheduleCount;
        for (unsigned i = 0; i < textCount; ++i) {
            // Goes by the text's own length, so a length larger than the memory behind it leads to
            // a read out of bounds here.
            for (unsigned j = 0; j < texts[i].length; ++j) sum += texts[i].text[j];
        }
        for (unsigned i = 0; i < scheduleCount; ++i) sum += schedules[i].period + schedules[i].startDateTime[4];
    }
    void notifyDownloadError(int code) override { sum += static_cast<unsigned>(code); }
    unsigned sum = 0;
};

// Grants each filter request without keeping any state: the object's own address is the non-null
// handle, and cancelling ignores it. As no consumer is ever created, there is none to destroy.
class FuzzSsuFilters : public AnySectionFilterSource {
public:
    void* requestSectionFilter(DIRU_FilterDescription&) override { return this; }
    void* requestSectionFilter(DIRU_FilterDescription&, AnyDiruSectionConsumer*) override { return this; }
    int cancelSectionFilter(void*) override { return 0; }
    unsigned lookupAssociationTagInPmt(unsigned, bool) override { return 0x2000; }
    DsmccSectionConsumer* createSectionConsumer(AnyDsmccSectionProcessor*) override { return nullptr; }
    void destroySectionConsumer(DsmccSectionConsumer*, bool) override {}
};

// The input in a buffer of its own size, so that a read beyond it is seen.
std::vector<unsigned char> fuzzSsuCopy(const uint8_t* data, size_t size) { return std::vector<unsigned char>(data, data + size); }

// Each section of the input in turn (by its section_length, the last one cut at the input's end),
// each in a buffer of its own size.
template <typename Each>
void fuzzSsuSections(const uint8_t* data, size_t size, Each each) {
    size_t at = 0;
    // At least three bytes must remain for the length to be read, so one or two trailing bytes are
    // dropped. The count stops an input of many tiny sections after 64.
    for (int n = 0; n < 64 && at + 3 <= size; ++n) {
        // The low four bits of the second byte are the length's high bits: F0 11 gives 3 + 17 = 20
        // bytes. The result is never below 3, so the loop always advances and callbacks may read
        // section[0].
        size_t length = 3 + (((data[at + 1] & 0x0F) << 8) | data[at + 2]);
        if (length > size - at) length = size - at;
        std::vector<unsigned char> section(data + at, data + at + length);
        each(section);
        at += length;
    }
}

// Each out value is added only when its call succeeds. The date is fixed, so the schedule answer
// varies with the table's content and not with the day of the run.
unsigned fuzzSsuUntAnswers(const UpdateNotificationTable& unt) {
    unsigned h = static_cast<unsigned>(unt.GetUntStatus());
    unsigned a = 0, b = 0;
    if (unt.GetSsuLocationAssociationTag(a)) h += a;
    if (unt.GetSubgroupAssociation(a, b)) h += a + b;
    h += static_cast<unsigned>(unt.IsDateTimeWithinSchedule(DateTime(60000, 0x120000)));
    return h;
}

// A UNT on its PID with the receiver's host, a notifier and filters.
struct FuzzSsuUnt {
    FuzzSsuHost host;
    FuzzSsuNotifier notifier;
    FuzzSsuFilters filters;
    // Must stay the last member: members are built in declaration order and destroyed in reverse,
    // so the filters, notifier and host exist before the table receives them and outlive it.
    UpdateNotificationTable unt{filters, &notifier, &host};
    FuzzSsuUnt() { unt.NewUntPidFound(0x0501); }
};

}  // namespace

// One table takes all the sections, so each is loaded on top of what earlier ones left, and the
// questions are asked after every section, accepted or not.
unsigned fuzzUnt(const uint8_t* data, size_t size) {
    FuzzSsuUnt f;
    UpdateNotificationTable& unt = f.unt;
    unsigned h = 0;
    fuzzSsuSections(data, size, [&](std::vector<unsigned char>& section) {
        bool flush = false;
        h += unt.LoadsFromStream(section.data(), static_cast<unsigned>(section.size()), flush) ? 1 : 0;
        // The table only reports that a flush is due; the caller carries it out, here before the
        // questions are asked.
        if (flush) unt.FlushContents();
        h += fuzzSsuUntAnswers(unt);
    });
    // Read last, so that it holds the notifications from every section.
    return h + f.notifier.sum;
}

unsigned fuzzSsuDsi(const uint8_t* data, size_t size) {
    FuzzSsuUnt f;
    UpdateNotificationTable& unt = f.unt;
    FuzzSsuHost& host = f.host;
    unsigned h = 0;
    // UNT sections first (the enhanced carousel's subgroup), then every DSI section.
    fuzzSsuSections(data, size, [&](std::vector<unsigned char>& section) {
        // Sections are handled in input order, so a DSI meets the table as the UNT sections before
        // it left it.
        if (section[0] == 0x4B) {
            bool flush = false;
            unt.LoadsFromStream(section.data(), static_cast<unsigned>(section.size()), flush);
            return;
        }
        // The message body starts at byte 20, so a section needs at least 21 bytes to give a body
        // that isn't empty.
        if (section.size() <= 20) return;
        std::vector<unsigned char> body(section.begin() + 20, section.end());
        // The same body is read as both types, each by a new object, so nothing from the first
        // reading reaches the second.
        for (unsigned type : {1u, 2u}) {
            DownloadServerInitiateSSU dsi(type, &unt, &host);
            h += dsi.LoadsFromStream(body.data(), static_cast<unsigned>(body.size())) ? 1 : 0;
            h += dsi.GetDiiTransactionId() + dsi.GetSoftwareVersion() + dsi.GetSubgroupAssociationDescriptor().tag16;
        }
    });
    std::vector<unsigned char> whole = fuzzSsuCopy(data, size);
    // The whole input is also read as a bare body, without section framing and with no
    // notification table to consult.
    DownloadServerInitiateSSU dsi(1, nullptr, &host);
    h += dsi.LoadsFromStream(whole.data(), static_cast<unsigned>(whole.size())) ? 1 : 0;
    return h;
}

unsigned fuzzSsuDii(const uint8_t* data, size_t size) {
    unsigned h = 0;
    // Shared by the framed bodies and the bare input; a new object for each body keeps modules
    // from carrying over.
    auto readDii = [&h](const std::vector<unsigned char>& body) {
        DownloadInfoIndicationSSU dii(0);
        h += dii.LoadsFromStream(body.data(), static_cast<unsigned>(body.size())) ? 1 : 0;
        unsigned s, id, v, m, u, b;
        bool c, p;
        // Comes before the attribute loop, which then steps through the modules until a call
        // returns false. The locals have no initial values and are read only after a call returns
        // true.
        dii.GetFirstModuleInfo();
        while (dii.GetModuleAttributes(s, id, v, c, m, u, p, b)) h += s + id + v + m + u + b;
        while (ModuleInfoSSU* module = dii.getSmallestUnprocessedModuleInfo()) {
            h += module->effectiveSize();
            // Needed for the loop to end: a module left unprocessed would stay a candidate for the
            // smallest and could be returned again.
            module->setProcessed();
        }
    };
    fuzzSsuSections(data, size, [&](std::vector<unsigned char>& section) {
        if (section.size() > 20) readDii(std::vector<unsigned char>(section.begin() + 20, section.end()));
    });
    readDii(fuzzSsuCopy(data, size));
    return h;
}

unsigned fuzzUkDsi(const uint8_t* data, size_t size) {
    unsigned h = 0;
    auto readDsi = [&h](const std::vector<unsigned char>& body) {
        DownloadServerInitiateUK dsi;
        h += dsi.LoadsFromStream(body.data(), static_cast<unsigned>(body.size())) ? 1 : 0;
        // The bound is inclusive and ignores both the load result and the number of structures
        // read, so the getters also answer for indices the message never filled.
        for (unsigned i = 0; i <= DownloadServerInitiateUK::MAX_STRUCTURES; ++i) {
            h += dsi.GetManufacturerOUI(i) + dsi.GetVersionId(i) + dsi.GetMisLength(i);
            // Starts at 0 so that a call that leaves it alone makes the loop read nothing; a null
            // pointer also ends it at once.
            unsigned length = 0;
            const unsigned char* info = dsi.GetMISUserInformation(i, &length);
            for (unsigned j = 0; info != nullptr && j < length; ++j) h += info[j];
        }
    };
    fuzzSsuSections(data, size, [&](std::vector<unsigned char>& section) {
        if (section.size() > 20) readDsi(std::vector<unsigned char>(section.begin() + 20, section.end()));
    });
    readDsi(fuzzSsuCopy(data, size));
    return h;
}
