// The texts a window draws, read from the text commands its surfaces keep (the surfaces of a
// uiwidgetstest::RecordingDisplay's factory): one entry per laid-out line, not empty, that its
// layout marks for drawing, on the shown surfaces of the window and of its child windows, in
// reading order (rows top to bottom on the screen, each left to right). UI thread only.
#ifndef TESTS_UI_FRAMEWORK_SRC_DRAWNTEXTS_H
#define TESTS_UI_FRAMEWORK_SRC_DRAWNTEXTS_H

#include "hal/TextCommand.h"
#include "tests/ui_framework_src/RecordingSurface.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UISurfaceImpl.h"
#include "ui_framework_src/UIWindow.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace drawntexts {

const int kSameRow = 8;

struct Line {
    int y;
    int x;
    std::string text;
};

// The codes of a block in UTF-8.
inline std::string utf8(const hal::AnyLineObj& block) {
    std::string s;
    for (int i = 0; i < block.getTextLen(); ++i) {
        unsigned c = block.getText()[i];
        if (c < 0x80) {
            s += char(c);
        } else if (c < 0x800) {
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        } else {
            s += char(0xE0 | (c >> 12));
            s += char(0x80 | ((c >> 6) & 0x3F));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// A text's first block is the command handed to the surface; its other blocks are that
// command's children.
inline void collectBlocks(const hal::DrawCommand& command, const URect& bounds, std::vector<Line>& lines) {
    if (const hal::TextCommand* text = dynamic_cast<const hal::TextCommand*>(&command)) {
        const hal::AnyLineObj& block = text->block();
        if (block.getTextLen() > 0 && block.shouldRenderText(nullptr)) {
            lines.push_back(Line{bounds.top + block.getYPos(), bounds.left + block.getXPos(), utf8(block)});
        }
    }
    for (const hal::DrawCommand* child = command.firstChild(); child != nullptr; child = child->nextSibling()) {
        collectBlocks(*child, bounds, lines);
    }
}

inline void collect(const UIWindow& window, std::vector<Line>& lines) {
    for (UISurface* surface : window.surfaces()) {
        uiwidgetstest::RecordingSurface* recorded = uiwidgetstest::recorded(surface);
        if (recorded == nullptr || !recorded->isEnabled()) continue;
        for (const hal::DrawCommand* command : recorded->commands) collectBlocks(*command, recorded->getBounds(), lines);
    }
    for (const UIWindow* child : window.childWindows()) collect(*child, lines);
}

inline std::vector<std::string> of(const UIWindow& window) {
    std::vector<Line> lines;
    collect(window, lines);
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    // Lines whose tops are within kSameRow of the first of a row stand on that row, left to right
    // (a label and its value in another font sit a few pixels apart).
    for (size_t first = 0; first < lines.size();) {
        size_t end = first + 1;
        while (end < lines.size() && lines[end].y - lines[first].y < kSameRow) ++end;
        std::stable_sort(lines.begin() + long(first), lines.begin() + long(end), [](const Line& a, const Line& b) { return a.x < b.x; });
        first = end;
    }
    std::vector<std::string> texts;
    for (const Line& line : lines) texts.push_back(line.text);
    return texts;
}

inline bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The texts one after another, for a failure's message.
inline std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += (all.empty() ? "\"" : ", \"") + t + "\"";
    return "[" + all + "]";
}

}  // namespace drawntexts

#endif
