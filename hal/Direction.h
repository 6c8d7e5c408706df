// hal::Direction: the direction of one step of a raster walk (north is y decreasing on the
// screen), with its reversal and its reflections in the horizontal and the vertical axis, and the
// four compass predicates the thick pen uses to paint only the edge a step uncovered.
#ifndef HAL_DIRECTION_H
#define HAL_DIRECTION_H

namespace hal {

enum Direction {
    DIRECTION_NONE = 0,
    DIRECTION_START = 1,  // the start of a walk: the point is not moved
    DIRECTION_NORTH = 2,
    DIRECTION_NORTH_EAST = 3,
    DIRECTION_EAST = 4,
    DIRECTION_SOUTH_EAST = 5,
    DIRECTION_SOUTH = 6,
    DIRECTION_SOUTH_WEST = 7,
    DIRECTION_WEST = 8,
    DIRECTION_NORTH_WEST = 9,
    DIRECTION_FINISHED = 10
};

// Values outside 0 to 10 map to DIRECTION_NONE.
Direction Reverse(Direction direction);
Direction ReflectNS(Direction direction);
Direction ReflectWE(Direction direction);
bool isNorthwards(Direction direction);
bool isSouthwards(Direction direction);
bool isWestwards(Direction direction);
bool isEastwards(Direction direction);

}  // namespace hal

#endif
