// hal::TileType: how a sized image command repeats its image: 0 both ways, 1 across only (the
// height is the image's), 2 down only (the width is the image's).
#ifndef HAL_TILETYPE_H
#define HAL_TILETYPE_H

namespace hal {

enum TileType { TILE_BOTH = 0, TILE_ACROSS = 1, TILE_DOWN = 2 };

}  // namespace hal

#endif
