// AnyKalvixerReplies: writes one framed reply of the automated test protocol to the debug output
// (the test tool's framing and sequence numbers, one reply at a time): its items in order, each a
// number or a text.
#ifndef DVR_ANYKALVIXERREPLIES_H
#define DVR_ANYKALVIXERREPLIES_H

#include <string>
#include <vector>

class AnyKalvixerReplies {
public:
    struct Item {
        bool isText;
        unsigned number;
        std::string text;
        static Item of(unsigned value) { return Item{false, value, std::string()}; }
        static Item of(const std::string& value) { return Item{true, 0, value}; }
    };

    virtual void reply(const std::vector<Item>& items) = 0;
    virtual ~AnyKalvixerReplies() {}
};

#endif
