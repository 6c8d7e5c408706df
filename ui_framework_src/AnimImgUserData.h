// AnimImgUserData: what the image decoder hands back with every frame of one animated image: the
// point at which the image is drawn (an owned copy) and the target told of new frames.
#ifndef UI_FRAMEWORK_SRC_ANIMIMGUSERDATA_H
#define UI_FRAMEWORK_SRC_ANIMIMGUSERDATA_H

#include "ivra/IVRAPoint.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

struct AnimImgUserData {
    AnimImgUserData(const IVRAPoint& at, const CountedPointerOfUIMessageTargetPtr& handle)
        : position(new IVRAPoint(at)), target(handle) {}
    ~AnimImgUserData() { delete position; }

    IVRAPoint* position;
    CountedPointerOfUIMessageTargetPtr target;

private:
    AnimImgUserData(const AnimImgUserData&) = delete;
    AnimImgUserData& operator=(const AnimImgUserData&) = delete;
};

#endif
