// What the on-air software update tests share: the carousel of the python writer
// (tests/support/ssu_carousel.py) for this receiver (OUI 0009E5), the data broadcast id
// descriptors that announce it, and a multiplex file of rounds of sections.
#ifndef TESTS_IVRA_UPDATE_UPDATEONAIRSUPPORT_H
#define TESTS_IVRA_UPDATE_UPDATEONAIRSUPPORT_H

#include "platform/broadcast/SectionBuilder.h"
#include "porting/system/zaz_flashburner.h"
#include "tests/support/AttachedSoftwareProfile.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TsPacketizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace updateonair {

using testsection::Bytes;
using PidSections = std::vector<std::pair<unsigned, Bytes>>;

const unsigned kSsuPid = 0x0500;
const unsigned kUntPid = 0x0501;

// The data broadcast id descriptor of a DVB SSU (DVB's OUI, update type 1 simple or 2 with a
// UNT), and of a UK over-air download.
inline Bytes ssuBroadcastId(unsigned updateType) {
    return testsection::descriptor(0x66, {0x00, 0x0A, 0x06, 0x00, 0x01, 0x5A, static_cast<unsigned char>(0xF0 | updateType), 0xC0, 0x00});
}
inline Bytes ukOadBroadcastId() { return testsection::descriptor(0x66, {0x01, 0x11}); }

// The writer's carousel of kind ("ukoad", "ssu" or "unt") for this receiver, announcing software
// 0x200, carrying the files "dcf" and "image" of the folder, as sections of their PIDs.
inline PidSections writeCarousel(const std::string& kind, const std::string& folder) {
    PidSections sections;
    bool written = runPythonPeer(std::string(QUOLT_TEST_SUPPORT) + "/ssu_carousel.py",
                                 "carousel --receiver 0009E5 0 0200 " + kind + " '" + folder + "/sections' '" + folder + "/dcf' '" +
                                     folder + "/image'");
    EXPECT_TRUE(written);
    std::ifstream in(folder + "/sections", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at + 4 <= all.size();) {
        unsigned pid = (static_cast<unsigned char>(all[at]) << 8) | static_cast<unsigned char>(all[at + 1]);
        size_t length = (static_cast<unsigned char>(all[at + 2]) << 8) | static_cast<unsigned char>(all[at + 3]);
        if (at + 4 + length > all.size()) break;
        sections.push_back({pid, Bytes(all.begin() + at + 4, all.begin() + at + 4 + length)});
        at += 4 + length;
    }
    return sections;
}

// Sixteen rounds of the sections, each section starting a packet and each round followed by 20
// null packets, so that each PID's continuity counter runs on over the file's loop.
inline Bytes multiplex(const PidSections& round) {
    std::map<unsigned, testsupport::TsPacketizer> packetizers;
    Bytes ts;
    for (int n = 0; n < 16; ++n) {
        for (const auto& section : round) {
            auto it = packetizers.emplace(section.first, testsupport::TsPacketizer(section.first)).first;
            Bytes packets = it->second.packets({section.second}, false);
            ts.insert(ts.end(), packets.begin(), packets.end());
        }
        for (int i = 0; i < 20; ++i) {
            Bytes null = testsupport::nullPacket();
            ts.insert(ts.end(), null.begin(), null.end());
        }
    }
    return ts;
}

// The receiver's software profile: OUI 0009E5 and the DCF name "quolt_box.dcf", attached for the
// life of the result (nullptr when it could not be), with the flash burner reset, as the DCF
// name comes from this profile.
inline std::unique_ptr<AttachedSoftwareProfile> attachReceiverSoftware() {
    ProfileImageBuilder software(PROFILE_SOFTWARE);
    software.setText("Oad/Oui", "Id", "0009E5");
    software.setText("Oad/DcfName", "Name", "quolt_box.dcf");
    std::unique_ptr<AttachedSoftwareProfile> attached(new AttachedSoftwareProfile(software));
    if (!attached->attached) return nullptr;
    zaz_flashburner_reset();
    return attached;
}

}  // namespace updateonair

#endif
