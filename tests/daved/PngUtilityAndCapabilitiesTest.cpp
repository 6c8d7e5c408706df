// The PNG utility's screenshots as PIL reads them (blue, green, red and an ignored byte per
// pixel become RGB), a file read back, a file that is no PNG; and the capability answers.
#include "ooif/DavedCapabilities.h"
#include "daved/PngUtility.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(PngUtility, aSavedPlaneReadsBackPixelForPixel) {
    const unsigned w = 37, h = 21;
    std::vector<unsigned char> plane(size_t(w) * h * 4);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            unsigned char* p = &plane[(size_t(y) * w + x) * 4];
            p[0] = (x + y) % 256;     // blue
            p[1] = y * 13 % 256;      // green
            p[2] = x * 7 % 256;       // red
            p[3] = 0x5A;              // ignored
        }
    std::string path = std::string(getenv("QUOLT_ROOT")) + "/screenshot.png";
    ASSERT_TRUE(PngUtility::saveBufferAsPNG(plane.data(), w, h, path.c_str()));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/daved/peers/png_pixels.py",
                              path + " " + std::to_string(w) + " " + std::to_string(h)));
    unsigned width = 0, height = 0, channels = 0;
    unsigned char* read = PngUtility::loadPNG(path.c_str(), width, height, channels);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(3u, channels);
    EXPECT_EQ(5 * 7, read[(2 * w + 5) * 3]);
    EXPECT_EQ(2 * 13, read[(2 * w + 5) * 3 + 1]);
    EXPECT_EQ(7, read[(2 * w + 5) * 3 + 2]);
    delete[] read;
    EXPECT_FALSE(PngUtility::saveBufferAsPNG(plane.data(), w, h, "/nonexistent-folder/x.png"));
}

TEST(PngUtility, aFileThatIsNoPngGivesNothing) {
    std::string path = std::string(getenv("QUOLT_ROOT")) + "/not.png";
    std::ofstream(path) << "\x89PNG\r\n\x1a\n but then nothing of a PNG";
    unsigned w = 0, h = 0, c = 0;
    EXPECT_EQ(nullptr, PngUtility::loadPNG(path.c_str(), w, h, c));
    std::ofstream(path) << "GIF89a";
    EXPECT_EQ(nullptr, PngUtility::loadPNG(path.c_str(), w, h, c));
    EXPECT_EQ(nullptr, PngUtility::loadPNG((path + ".missing").c_str(), w, h, c));
}

TEST(DavedCapabilities, theCapabilityTextAndTheKnownObjectsAndCapabilities) {
    DavedCapabilities capabilities;
    const char* text = nullptr;
    EXPECT_EQ(0, capabilities.getXmlCapabilities(&text));
    const std::string expected =
        std::string("<profilelist><parentalcontrol schemes=\"dvb-si urn:mpeg:mpeg7:cs:MPAAParentalRatingCS:2001\">true</parentalcontrol>") +
        "<recording manageRecordings=\"all\">true</recording><video_profile type=\"application/vnd.oipf.ContentAccessStreaming+xml\"/>" +
        "<video_profilename=\"TS_MPEG2_SD_25_AC3 TS_AVC_HD_25_HEAAC\"type=\"video/mpeg\" DRMSystemID=\"urn:dvb:casystemid:19188\"transport=\"rtsp-rtp-udp\"/>" +
        "<video_profilename=\"MP4_MPEG2_SD_25_AC3 MP4_AVC_HD_25_HEAAC\"type=\"video/mp4\"transport=\"http-get\"/>" +
        "<video_profilename=\"TS_AVC_HD_25_HEAAC\"type=\"application/x-dtcp1\"DRMSystemID=\"urn:dvb:casystemid:12348\"transport=\"http-get\"/>" +
        "<audio_profile name=\"MPEG1_L3\" type=\"audio/mpeg\" transport=\"http-get\"/></profilelist>";
    EXPECT_EQ(expected, text);
    struct Case {
        const char* name;
        int has;
    } cases[] = {{"+ANA", 1}, {"+DVB_T", 1}, {"+DVB_T2", 1}, {"+POINTER", 0}, {"+DRM", 0}, {"OITF_HD_UIPROF", 0}, {"+dvb_t", 0}, {"", 0}};
    for (const Case& c : cases) {
        int has = -1;
        EXPECT_EQ(0, capabilities.hasCapability(c.name, &has));
        EXPECT_EQ(c.has, has) << c.name;
    }
    struct Object {
        const char* type;
        int supported;
    } objects[] = {{"video/H264", 1}, {"video/h264", 0}, {"video/broadcast", 1}, {"application/oipfDrmAgent", 1},
                   {"application/oipfdrmagent", 0}, {"text/html", 0}};
    for (const Object& o : objects) {
        int supported = -1;
        EXPECT_EQ(0, capabilities.isObjectSupported(o.type, &supported));
        EXPECT_EQ(o.supported, supported) << o.type;
    }
    double decodes = 0;
    capabilities.getExtraHDVideoDecodes(&decodes);
    EXPECT_EQ(1.0, decodes);
}

}  // namespace
