// DvrWidgetsSVGNames: the ids the recording widgets look up in their layouts.
#ifndef SVG_WIDGETS_SRC_DVRWIDGETSSVGNAMES_H
#define SVG_WIDGETS_SRC_DVRWIDGETSSVGNAMES_H

struct DvrWidgetsSVGNames {
    static constexpr const char* SLIDER_GROUP = "gSlider";
    static constexpr const char* SLIDER_MASK = "mSlider";
    static constexpr const char* TEXT1 = "text1";
    static constexpr const char* TEXT2 = "text2";
    static constexpr const char* TEXT3 = "text3";
    static constexpr const char* ICON_F1 = "iconFav1";
    static constexpr const char* ICON_F2 = "iconFav2";
    static constexpr const char* ICON_F3 = "iconFav3";
    static constexpr const char* ICON_F4 = "iconFav4";
    static constexpr const char* ICON_F5 = "iconFav5";
    static constexpr const char* ICON_LCK = "iconLock";
    static constexpr const char* ICON_RCRD = "iconRecord";
    static constexpr const char* ICON_TAG = "iconTagged";
    static constexpr const char* ICON_ENCRYPT = "iconEncrypted";
    static constexpr const char* DISK_SPACE_BAR_GROUP = "gDiskSpaceBar";
    static constexpr const char* DISK_SPACE_BAR_REMINDER = "reminder";
    static constexpr const char* DISK_SPACE_BAR_REMINDER_HIGHLIGHT = "reminderHighlight";
    static constexpr const char* DISK_SPACE_BAR_RECORDING = "recording";
    static constexpr const char* DISK_SPACE_BAR_RECORDING_HIGHLIGHT = "recordingHighlight";
    static constexpr const char* VIDEO_PREVIEW_SERVICE_NAME = "serviceName";
    static constexpr const char* VIDEO_PREVIEW_SERVICE_NO = "serviceNo";
    static constexpr const char* VIDEO_PREVIEW_VIDEO = "videoPos";
    static constexpr const char* VIDEO_PREVIEW_ENCRYPTED_ICON = "encryptedIcon";
};

#endif
