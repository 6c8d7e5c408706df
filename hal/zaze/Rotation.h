// zaze::Rotation: the rotation of a blit. 1, 2 and 3 are the three rotations the platform's OSD
// blit offers and are passed through to it; the software blitters do not rotate.
#ifndef HAL_ZAZE_ROTATION_H
#define HAL_ZAZE_ROTATION_H

namespace zaze {

enum Rotation { ROTATION_NONE = 0, ROTATION_1 = 1, ROTATION_2 = 2, ROTATION_3 = 3 };

}  // namespace zaze

#endif
