#include "ivra/UIFactory.h"

#include <atomic>

namespace {

std::atomic<UIFactory*> s_factory(nullptr);
std::atomic<UIFactoryMaker> s_maker(nullptr);

}  // namespace

UIFactory* UIFactory::instance() { return s_factory.load(); }

void UIFactory::setInstance(UIFactory* factory) { s_factory.store(factory); }

void destroyUIFactory() { delete s_factory.exchange(nullptr); }

void setUIFactoryMaker(UIFactoryMaker maker) { s_maker.store(maker); }

UIFactoryMaker uiFactoryMaker() { return s_maker.load(); }
