#include "hal/Direction.h"

namespace hal {

namespace {

struct DirectionRow {
    Direction reverse;
    Direction reflectNS;
    Direction reflectWE;
    bool north, south, west, east;
};

const DirectionRow kDirections[11] = {
    {DIRECTION_NONE, DIRECTION_NONE, DIRECTION_NONE, false, false, false, false},
    {DIRECTION_START, DIRECTION_START, DIRECTION_START, false, false, false, false},
    {DIRECTION_SOUTH, DIRECTION_NORTH, DIRECTION_SOUTH, true, false, false, false},                    // north
    {DIRECTION_SOUTH_WEST, DIRECTION_NORTH_WEST, DIRECTION_SOUTH_EAST, true, false, false, true},     // north-east
    {DIRECTION_WEST, DIRECTION_WEST, DIRECTION_EAST, false, false, false, true},                      // east
    {DIRECTION_NORTH_WEST, DIRECTION_SOUTH_WEST, DIRECTION_NORTH_EAST, false, true, false, true},     // south-east
    {DIRECTION_NORTH, DIRECTION_SOUTH, DIRECTION_NORTH, false, true, false, false},                   // south
    {DIRECTION_NORTH_EAST, DIRECTION_SOUTH_EAST, DIRECTION_NORTH_WEST, false, true, true, false},     // south-west
    {DIRECTION_EAST, DIRECTION_EAST, DIRECTION_WEST, false, false, true, false},                      // west
    {DIRECTION_SOUTH_EAST, DIRECTION_NORTH_EAST, DIRECTION_SOUTH_WEST, true, false, true, false},     // north-west
    {DIRECTION_FINISHED, DIRECTION_FINISHED, DIRECTION_FINISHED, false, false, false, false},
};

const DirectionRow* rowOf(Direction direction) {
    int index = static_cast<int>(direction);
    return index >= 0 && index <= 10 ? &kDirections[index] : nullptr;
}

}  // namespace

Direction Reverse(Direction direction) {
    const DirectionRow* row = rowOf(direction);
    return row != nullptr ? row->reverse : DIRECTION_NONE;
}

Direction ReflectNS(Direction direction) {
    const DirectionRow* row = rowOf(direction);
    return row != nullptr ? row->reflectNS : DIRECTION_NONE;
}

Direction ReflectWE(Direction direction) {
    const DirectionRow* row = rowOf(direction);
    return row != nullptr ? row->reflectWE : DIRECTION_NONE;
}

bool isNorthwards(Direction direction) {
    const DirectionRow* row = rowOf(direction);
    return row != nullptr && row->north;
}

bool isSouthwards(Direction direction) {
    const DirectionRow* row = rowOf(direction);
    return row != nullptr && row->south;
}

bool isWestwards(Direction direction) {
    const DirectionRow* row = rowOf(direction);
    return row != nullptr && row->west;
}

bool isEastwards(Direction direction) {
    const DirectionRow* row = rowOf(direction);
    return row != nullptr && row->east;
}

}  // namespace hal
