#include "diagnostics/SolvaneTestTool.h"

#include "diagnostics/KalvixerInterface.h"
#include "diagnostics/KalvixerProtocol.h"
#include "diagnostics/KalvixerReplies.h"
#include "diagnostics/ProductionHooks.h"
#include "diagnostics/TestToolCommandHandlers.h"
#include "diagnostics/TestToolCommands.h"

SolvaneTestTool::SolvaneTestTool() {}

SolvaneTestTool::~SolvaneTestTool() { stopQueries(); }

void SolvaneTestTool::installProductionHooks(AnyPersistentStorage& storage) { ::installProductionHooks(storage); }

void SolvaneTestTool::removeProductionHooks() { ::removeProductionHooks(); }

void SolvaneTestTool::setSubtitleClient(SubtitleClient* client) { setTesttoolSubtitleClient(client); }

bool SolvaneTestTool::registerCommands() { return registerSolvaneTestToolCommands(); }

bool SolvaneTestTool::startQueries(IVRAControlInterface& facade, AnyVideoIF* video, AudioIF* audio, SubtitleIF* subtitle) {
    setTesttoolAudioIF(audio);
    m_protocol.reset(new KalvixerProtocol);
    m_queries.reset(new KalvixerInterface(facade, video, audio, subtitle, *m_protocol));
    m_replies.reset(new KalvixerReplies(*m_protocol));
    return m_queries->initialise();
}

AnyKalvixerReplies* SolvaneTestTool::kalvixerReplies() { return m_replies.get(); }

void SolvaneTestTool::stopQueries() {
    testtool::stopTenSecTrace();
    setTesttoolAudioIF(nullptr);
    m_replies.reset();
    m_queries.reset();
    m_protocol.reset();
}
