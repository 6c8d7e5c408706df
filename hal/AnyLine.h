// hal::AnyLine: a line of text blocks.
#ifndef HAL_ANYLINE_H
#define HAL_ANYLINE_H

namespace hal {

class LineObj;

class AnyLine {
public:
    // Takes the block; false when it is refused (the caller keeps and deletes it).
    virtual bool addObj(LineObj& block) = 0;
    virtual ~AnyLine() {}
};

}  // namespace hal

#endif
