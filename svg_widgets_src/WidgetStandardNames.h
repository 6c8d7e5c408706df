// WidgetStandardNames: the ids widgets look up in their layouts: the slice groups ("g") and
// masks ("m") of nine- and three-slice frames by row and column, and the named positions and parts.
#ifndef SVG_WIDGETS_SRC_WIDGETSTANDARDNAMES_H
#define SVG_WIDGETS_SRC_WIDGETSTANDARDNAMES_H

struct WidgetStandardNames {
    static constexpr const char* GROUP_TOP_LEFT = "gTopL";
    static constexpr const char* GROUP_TOP_MIDDLE = "gTopM";
    static constexpr const char* GROUP_TOP_RIGHT = "gTopR";
    static constexpr const char* GROUP_ROW_LEFT = "gRowL";
    static constexpr const char* GROUP_ROW_MIDDLE = "gRowM";
    static constexpr const char* GROUP_ROW_RIGHT = "gRowR";
    static constexpr const char* GROUP_BOTTOM_LEFT = "gBotL";
    static constexpr const char* GROUP_BOTTOM_MIDDLE = "gBotM";
    static constexpr const char* GROUP_BOTTOM_RIGHT = "gBotR";
    static constexpr const char* MASK_TOP_LEFT = "mTopL";
    static constexpr const char* MASK_TOP_MIDDLE = "mTopM";
    static constexpr const char* MASK_TOP_RIGHT = "mTopR";
    static constexpr const char* MASK_ROW_LEFT = "mRowL";
    static constexpr const char* MASK_ROW_MIDDLE = "mRowM";
    static constexpr const char* MASK_ROW_RIGHT = "mRowR";
    static constexpr const char* MASK_BOTTOM_LEFT = "mBotL";
    static constexpr const char* MASK_BOTTOM_MIDDLE = "mBotM";
    static constexpr const char* MASK_BOTTOM_RIGHT = "mBotR";
    static constexpr const char* GROUP_ROW_MIDDLE_GREEN = "gRowMGreen";
    static constexpr const char* GROUP_ROW_MIDDLE_YELLOW = "gRowMYellow";
    static constexpr const char* GROUP_ROW_MIDDLE_RED = "gRowMRed";
    static constexpr const char* MASK_ROW_MIDDLE_GREEN = "mRowMGreen";
    static constexpr const char* MASK_ROW_MIDDLE_YELLOW = "mRowMYellow";
    static constexpr const char* MASK_ROW_MIDDLE_RED = "mRowMRed";
    static constexpr const char* BAR_GROUP_ROW_LEFT = "bar_gRowL";
    static constexpr const char* BAR_GROUP_ROW_MIDDLE = "bar_gRowM";
    static constexpr const char* BAR_GROUP_ROW_RIGHT = "bar_gRowR";
    static constexpr const char* BAR_MASK_ROW_LEFT = "bar_mRowL";
    static constexpr const char* BAR_MASK_ROW_MIDDLE = "bar_mRowM";
    static constexpr const char* BAR_MASK_ROW_RIGHT = "bar_mRowR";
    static constexpr const char* BAR_GROUP_TOP_MIDDLE = "bar_gTopM";
    static constexpr const char* BAR_GROUP_BOTTOM_MIDDLE = "bar_gBotM";
    static constexpr const char* BAR_MASK_TOP_MIDDLE = "bar_mTopM";
    static constexpr const char* BAR_MASK_BOTTOM_MIDDLE = "bar_mBotM";
    static constexpr const char* TITLE_GROUP_ROW_LEFT = "title_gRowL";
    static constexpr const char* TITLE_GROUP_ROW_MIDDLE = "title_gRowM";
    static constexpr const char* TITLE_GROUP_ROW_RIGHT = "title_gRowR";
    static constexpr const char* TITLE_MASK_ROW_LEFT = "title_mRowL";
    static constexpr const char* TITLE_MASK_ROW_MIDDLE = "title_mRowM";
    static constexpr const char* TITLE_MASK_ROW_RIGHT = "title_mRowR";
    static constexpr const char* SLIDER_GROUP = "gSlider";
    static constexpr const char* SLIDER_MASK = "mSlider";
    static constexpr const char* TEXT_POSITION = "textPos";
    static constexpr const char* ROW_POSITION = "rowPos";
    static constexpr const char* SCROLL_POSITION = "scrollPos";
    static constexpr const char* ITEM_POSITION = "itemPos";
    static constexpr const char* MENU_POSITION = "menuPos";
    static constexpr const char* BACKGROUND = "background";
    static constexpr const char* ROW_ITEMS = "rowItems";
    static constexpr const char* TEXT = "text";
    static constexpr const char* ICON_LEFT = "iconL";
    static constexpr const char* ICON_RIGHT = "iconR";
    static constexpr const char* MAIN_RECTANGLE = "main_rectangle";
    static constexpr const char* ALIGNMENT = "alignment";
    static constexpr const char* GLYPH = "glyph";
};

#endif
