// MipsStackWalker: finds the frames of a MIPS32 stack without debug information, by reading the
// machine code backwards from each code address to the function's prologue.
//
// Going back one instruction word at a time from a frame's code address:
//   - 0x1000FFFF (a branch to itself) ends the walk;
//   - "sw ra, n(sp)" or "sd ra, n(sp)" (upper half 0xAFBF or 0xFFBF) remembers n as the slot
//     where the return address was saved;
//   - "addiu sp, sp, n" or "addi sp, sp, n" (upper half 0x27BD or 0x23BD) is the prologue: the
//     function starts there and its frame is |n| bytes. The return address is read from the stack
//     at sp + slot (the return-address register for the faulting frame when it saved none), the
//     stack pointer moves up by the frame size and the walk continues in the caller. A later frame
//     whose prologue comes without a saved return address, or with a frame of 0 bytes, ends the
//     walk.
// The walk also ends at memory the reader cannot read and after the frame limit. The reader is
// all it touches: the crash handler reads its own process's readable mappings, tests a hand-made
// memory image.
#ifndef PORTING_SYSTEM_MIPSSTACKWALKER_H
#define PORTING_SYSTEM_MIPSSTACKWALKER_H

#include <cstdint>

class AnyMemoryReader {
public:
    // The 32-bit word at the address (native byte order); false when it cannot be read.
    virtual bool readWord(uint32_t address, uint32_t* word) const = 0;

protected:
    ~AnyMemoryReader() = default;
};

class MipsStackWalker {
public:
    struct Frame {
        uint32_t address;        // the faulting instruction, then the return addresses
        uint32_t functionStart;  // 0 when no prologue was found
    };

    explicit MipsStackWalker(const AnyMemoryReader& memory) : m_memory(memory) {}

    // Walks from the faulting program counter with the stack pointer (register 29) and return
    // address register (31) of the fault. Fills at most max frames; their number (0 when the
    // program counter cannot be read).
    unsigned walk(uint32_t pc, uint32_t sp, uint32_t ra, Frame* frames, unsigned max) const;

private:
    const AnyMemoryReader& m_memory;
};

#endif
