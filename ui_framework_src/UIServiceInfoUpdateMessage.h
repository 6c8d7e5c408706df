// UIServiceInfoUpdateMessage: the components of the presented service; own copies of the three component lists. Its id is the tuner device id.
#ifndef UI_FRAMEWORK_SRC_UISERVICEINFOUPDATEMESSAGE_H
#define UI_FRAMEWORK_SRC_UISERVICEINFOUPDATEMESSAGE_H

#include "slx/core/DecoderSet.h"
#include "slx/tables/MultiLanguageComponent.h"
#include "ui_framework_src/UIAnyMessage.h"

// Bundles the tuner, the decoder set, the video and PCR components and three multi-language
// components into one message whose values stay fixed after construction. No target is passed to
// the base. A receiver recognises it by type() and can tell tuners apart through id() before it
// casts for the rest.
class UIServiceInfoUpdateMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1022;
    UIServiceInfoUpdateMessage(int tunerDeviceId, DecoderSet decoderSet, unsigned videoComponent, unsigned pcrComponent, const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles, const MultiLanguageComponent& teletext)
        : m_tunerDeviceId(tunerDeviceId), m_decoderSet(decoderSet), m_videoComponent(videoComponent), m_pcrComponent(pcrComponent), m_audio(audio), m_subtitles(subtitles), m_teletext(teletext) {}
    int type() const override { return MessageType; }
    int id() const override { return m_tunerDeviceId; }
    int tunerDeviceId() const { return m_tunerDeviceId; }
    DecoderSet decoderSet() const { return m_decoderSet; }
    unsigned videoComponent() const { return m_videoComponent; }
    unsigned pcrComponent() const { return m_pcrComponent; }
    // This and the next two methods return references into the message, valid only as long as the
    // message lives; copy the component to keep it longer.
    const MultiLanguageComponent& audioComponent() const { return m_audio; }
    const MultiLanguageComponent& subtitlesComponent() const { return m_subtitles; }
    const MultiLanguageComponent& teletextComponent() const { return m_teletext; }

private:
    int m_tunerDeviceId;
    DecoderSet m_decoderSet;
    unsigned m_videoComponent;
    unsigned m_pcrComponent;
    MultiLanguageComponent m_audio;
    MultiLanguageComponent m_subtitles;
    MultiLanguageComponent m_teletext;
};

#endif
