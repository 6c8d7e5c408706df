// OsdPlanePlan: how start-up turns the OSD planes the porting layer reports into OSD resource
// managers: the check of the plane records, which plane gets a manager and the first surface
// index it is given, and the chain through which the managers tell whose plane is on top.
//
// A plane record is five 32-bit words: the first the plane's surface count, the fifth its
// purpose mask (1 UI, 2 MHEG, 4 teletext, 8 subtitles, 16 images; 0x100 a plane the middleware
// does not manage).
#ifndef IVRA_OSDPLANEPLAN_H
#define IVRA_OSDPLANEPLAN_H

#include <cstdint>
#include <vector>

struct OsdPlaneRecord {
    uint32_t word[5];

    uint32_t surfaceCount() const { return word[0]; }
    uint32_t purpose() const { return word[4]; }
};

class OsdPlanePlan {
public:
    enum Purpose : uint32_t { UI = 1, MHEG = 2, TELETEXT = 4, SUBTITLES = 8, IMAGES = 16, UNMANAGED = 0x100 };

    // Who a manager or a glue object reports its top-OSD client to.
    struct TopOsdListener {
        enum Kind { NONE, KEYPRESS_MANAGER, GLUE_TOP, GLUE_BOTTOM };
        Kind kind;
        unsigned glue;  // the glue object's index for GLUE_TOP and GLUE_BOTTOM
    };
    struct Manager {
        unsigned plane;        // index of its plane record
        uint32_t firstIndex;   // the sum of the surface counts of all earlier planes
        uint32_t purpose;
        TopOsdListener listener;
    };

    // Checks the records and plans the managers; false (and an empty plan) when there is no
    // plane, a plane has no surface or no purpose, a purpose with a bit outside 0x2FF lacks
    // 0x100, or a purpose bit appears on two planes.
    bool plan(const OsdPlaneRecord* planes, unsigned count);

    // One manager per plane whose purpose is not exactly 0x100, in plane order.
    const std::vector<Manager>& managers() const { return m_managers; }
    // The glue objects G0 ... Gn-2 (none for one manager), each with who it reports to.
    const std::vector<TopOsdListener>& glue() const { return m_glue; }
    // The index of the first manager whose purpose shares a bit with the mask, or -1.
    int managerFor(uint32_t purposeMask) const;

private:
    std::vector<Manager> m_managers;
    std::vector<TopOsdListener> m_glue;
};

#endif
