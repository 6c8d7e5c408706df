// The engine's video/broadcast back end and its object factory over the HBB_DVB doubles: back-end
// types, the window scaled from the page's 1280x720 pixels, hiding and showing, channel methods
// with and without an object, the programmes, stream event listeners, the component list and the
// events its client hears. Commands run when the test drains its queue.
#include "tests/hbb_src/FakeHbbObjects.h"

#include "daved/DavedVozedObjectFactory.h"
#include "daved/DavedVozedVideoBroadcastBackend.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace davedvozedbackendtest {

// Each event is kept as text: its numeric type, then a space and the new state or channel for the
// two kinds that carry one. The play state event of type 12 with state 1 thus becomes "12 1", and
// a test compares the whole history as a list of strings.
class Client : public VozedClient {
public:
    std::vector<std::string> events;
    // The client owns the event it is given. The text has to be built before the delete, since the
    // casts read the event's own fields.
    int event(VozedEvent* e) override {
        std::string text = std::to_string(e->type());
        if (e->type() == VozedEvent::BROADCAST_PLAYSTATE_CHANGED)
            text += " " + std::to_string(static_cast<BroadcastPlaystateChangeEvent*>(e)->state);
        if (e->type() == VozedEvent::CHANNEL_CHANGE_SUCCEEDED)
            text += " " + std::to_string(static_cast<ChannelChangeSucceededEvent*>(e)->channel);
        events.push_back(text);
        delete e;
        return 1;
    }
};

// Programmes, components and channels as a broadcast client would give them.
class Broadcast : public hbbfake::FakeBroadcastClient {
public:
    int getNumProgrammes(int, int, int, int) override { return 3; }
    int getProgramIdByIndex(int index) override { return index; }
    // Ids equal indexes here, so refusing id 1 leaves programmes 0 and 2 of the three announced.
    bool getProgramInfo(int id, HBB_DVB_Program* p) override {
        if (id == 1) return false;  // skipped
        std::snprintf(p->name, sizeof p->name, "Programme %d", id);
        p->programmeId = id;
        return true;
    }
    bool getComponents(HBB_ComponentType type, HBB_AVComponentList* list) override {
        // Two audio components, one subtitle and none of another type: three in all, the length
        // the component list test relies on.
        list->count = type == HBB_COMPONENT_AUDIO ? 2 : type == HBB_COMPONENT_SUBTITLE ? 1 : 0;
        for (int i = 0; i < list->count; ++i) {
            // Fields not set below stay zero, so what the back end derives from them does not
            // depend on what was in the list before.
            std::memset(&list->components[i], 0, sizeof list->components[i]);
            list->components[i].type = type;
            list->components[i].index = i;
            std::strcpy(list->components[i].language, i == 0 ? "ger" : "eng");
        }
        return true;
    }
};

// Holds only a reference to the client, which must outlive it. The media player is null because
// these tests play broadcasts alone.
class Components : public AnyHbbStreamComponents {
public:
    explicit Components(AnyHbbBroadcastClient& client) : m_client(client) {}
    AnyHbbMediaPlayerProxy* mediaPlayerProxy() override { return nullptr; }
    AnyHbbBroadcastClient* broadcastClient() override { return &m_client; }
    bool isURLPlayableWithIPTunerService(const char*) override { return false; }

private:
    AnyHbbBroadcastClient& m_client;
};

// The back end hands programmes out as untyped pointers; the cast holds only for entries of a
// getProgrammes list.
HBB_DVB_Program* programme(void** list, int i) { return static_cast<HBB_DVB_Program*>(list[i]); }

class DavedVozedBackendTest : public ::testing::Test {
protected:
    // The channel and the current number are set before the doubles are installed, and the factory
    // instance comes last, when everything its back ends reach through the globals is there.
    void SetUp() override {
        broadcast.channels[7] = {0x233a, 0x4002, 0x1301};
        broadcast.current = 7;
        ASSERT_TRUE(hbbfake::installBroadcast(broadcast, output));
        ASSERT_TRUE(hbb::InitialiseStreamComponents(&components));
        setDavedVozedObjectFactoryInstance(&factory);
    }
    // Clearing the instance first stops new back ends from being made. Commands a test left queued
    // then run while the globals still exist, and only after that are the globals taken down.
    void TearDown() override {
        setDavedVozedObjectFactoryInstance(nullptr);
        thread.drain();
        hbb::DeinitialiseAll();
    }
    // The order of these members matters: components refers to broadcast and factory to thread,
    // and members are destroyed in reverse, so each user goes before what it refers to.
    Broadcast broadcast;
    Components components{broadcast};
    hbbfake::FakeAvOutput output;
    hbbfake::QueuedThread thread;
    DavedVozedObjectFactory factory{thread};
};

TEST_F(DavedVozedBackendTest, TheFactoryMakesBackEndsOfTheThreeTypesAndNoneWithoutItsInstance) {
    Client client;
    // The values just outside the accepted types on either side.
    for (int type : {-1, 3})
        EXPECT_EQ(nullptr, VozedFactory::requestBackend(VozedBackend::VozedBackendType(type), &client)) << type;
    for (VozedBackend::VozedBackendType type : {VozedBackend::MEDIA_ELEMENT, VozedBackend::AV_CONTROL}) {
        VozedBackend* media = VozedFactory::requestBackend(type, &client);
        ASSERT_NE(nullptr, media) << type;
        EXPECT_EQ(type, media->backendType());
        VozedFactory::releaseBackend(media);
    }
    VozedBackend* backend = VozedFactory::requestBackend(VozedBackend::VIDEO_BROADCAST, &client);
    ASSERT_NE(nullptr, backend);
    VozedFactory::releaseBackend(backend);
    // The same request succeeded a moment ago, so the null below can only come from the cleared
    // instance.
    setDavedVozedObjectFactoryInstance(nullptr);
    EXPECT_EQ(nullptr, VozedFactory::requestBackend(VozedBackend::VIDEO_BROADCAST, &client));
}

TEST_F(DavedVozedBackendTest, WithoutAnObjectTheChannelMethodsAnswerTheirOwnWay) {
    Client client;
    // Without initBackend the back end has no object. The answers that follow are not uniform (0
    // for the next channel, 1 for the previous one, 4 for programmes), so one shared error value
    // would break callers that tell them apart.
    DavedVozedVideoBroadcastBackend backend(&client);
    EXPECT_EQ(0, backend.nextChannel());
    EXPECT_EQ(1, backend.previousChannel());
    EXPECT_EQ(0, backend.bindToCurrentChannel());
    EXPECT_EQ(1, backend.setVisibility(false));
    // Starting at 9 shows that the state is written as 0 even though the call itself answers 0.
    int state = 9;
    EXPECT_EQ(0, backend.getPlayState(&state));
    EXPECT_EQ(0, state);
    int count = 0;
    void** list = nullptr;
    EXPECT_EQ(4, backend.getProgrammes(&count, &list));
}

TEST_F(DavedVozedBackendTest, TheWindowIsScaledHiddenAsFullScreenAndRestoredWhenShown) {
    Client client;
    DavedVozedVideoBroadcastBackend backend(&client);
    ASSERT_EQ(1, backend.initBackend(""));
    EXPECT_EQ(1u, factory.videoBroadcastObjectCount());
    ASSERT_EQ(1, backend.setVideoWindow(320, 180, 640, 360));
    // Page pixels become 720x576 output pixels: x is 320 * 720 / 1280 = 180, y is 180 * 576 / 720
    // = 144, the width 640 * 720 / 1280 = 360 and the height 360 * 576 / 720 = 288.
    EXPECT_EQ(180, output.window.x);
    EXPECT_EQ(144, output.window.y);
    EXPECT_EQ(360, output.window.width);
    EXPECT_EQ(288, output.window.height);
    // Hiding replaces the output window, so the back end has to remember the page's own window;
    // showing again brings back the width of 360 without a new setVideoWindow.
    backend.setVisibility(false);
    EXPECT_TRUE(VideoControlObject::isFullScreenWindow(output.window));
    backend.setVisibility(true);
    EXPECT_EQ(360, output.window.width);
    ASSERT_EQ(1, backend.setVideoWindow(0, 0, 1280, 720));
    EXPECT_TRUE(VideoControlObject::isFullScreenWindow(output.window));
}

TEST_F(DavedVozedBackendTest, BindingReportsPlayStatesAndADroppedBackEndHearsNothingMore) {
    Client client;
    // Made on the heap so that the test can delete it while a command for it is still queued.
    DavedVozedVideoBroadcastBackend* backend = new DavedVozedVideoBroadcastBackend(&client);
    ASSERT_EQ(1, backend->initBackend(""));
    ASSERT_EQ(1, backend->bindToCurrentChannel());
    thread.drain();
    // Binding only queues its play states; the client hears 1 and then 2 when the queue is
    // drained.
    EXPECT_EQ((std::vector<std::string>{"12 1", "12 2"}), client.events);
    void* channel = nullptr;
    ASSERT_EQ(1, backend->getCurrentChannel(&channel));
    // The channel travels as a number inside the pointer, here the 7 set as current in SetUp. It
    // must not be dereferenced or freed.
    EXPECT_EQ(7, int(intptr_t(channel)));
    ASSERT_EQ(1, backend->nextChannel());
    delete backend;  // its object with it: the queued play state reaches no one
    EXPECT_EQ(0u, factory.videoBroadcastObjectCount());
    // The queued command outlives the back end and must find that its target is gone. The two
    // events counted below are those of the bind.
    thread.drain();
    EXPECT_EQ(2u, client.events.size());
}

// The UI's selection of the channel bound to puts the picture on the whole screen, as a viewer's
// change does: once presenting, it is in the page's window again; full screen as the page asked
// for stays full screen.
TEST_F(DavedVozedBackendTest, BindingThroughTheUiLeavesThePictureInThePagesWindow) {
    Client client;
    DavedVozedVideoBroadcastBackend backend(&client);
    ASSERT_EQ(1, backend.initBackend(""));
    ASSERT_EQ(1, backend.setVideoWindow(320, 180, 640, 360));
    ASSERT_EQ(1, backend.bindToCurrentChannel());
    // Set between the bind and the drain, so that the back end finds a foreign window when the
    // presenting state reaches it and has to put its own back.
    output.window = HBB_DisplayWindow{0, 0, 720, 576};  // the UI's selection
    thread.drain();
    ASSERT_EQ((std::vector<std::string>{"12 1", "12 2"}), client.events);
    EXPECT_EQ(180, output.window.x);
    EXPECT_EQ(144, output.window.y);
    EXPECT_EQ(360, output.window.width);
    EXPECT_EQ(288, output.window.height);

    // The page's smaller window was set earlier and full screen replaces it as the last wish.
    // Stopping and binding again must not bring the old 360x288 window back.
    ASSERT_EQ(1, backend.setFullScreen(true));
    ASSERT_EQ(1, backend.stop());
    ASSERT_EQ(1, backend.bindToCurrentChannel());
    thread.drain();
    EXPECT_TRUE(VideoControlObject::isFullScreenWindow(output.window));
}

TEST_F(DavedVozedBackendTest, ProgrammesThatCannotBeReadAreSkipped) {
    Client client;
    DavedVozedVideoBroadcastBackend backend(&client);
    ASSERT_EQ(1, backend.initBackend(""));
    int count = 0;
    void** list = nullptr;
    // Here 0 means success, unlike the calls around it, which answer 1. The count is that of the
    // programmes read, 2, not the 3 announced, and the list has no gap where one was skipped.
    ASSERT_EQ(0, backend.getProgrammes(&count, &list));
    ASSERT_EQ(2, count);
    EXPECT_STREQ("Programme 0", programme(list, 0)->name);
    EXPECT_STREQ("Programme 2", programme(list, 1)->name);
    // The caller owns each entry as well as the array, and gives both back with free.
    for (int i = 0; i < count; ++i) std::free(list[i]);
    std::free(list);
}

TEST_F(DavedVozedBackendTest, TheComponentListEndsWithNullAndNamesGermanDeu) {
    Client client;
    DavedVozedVideoBroadcastBackend backend(&client);
    ASSERT_EQ(1, backend.initBackend(""));
    VozedBackend::AVComponent** list = nullptr;
    ASSERT_EQ(1, backend.getComponents(&list));
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list[2]);
    EXPECT_EQ(nullptr, list[3]);
    // Audio comes before subtitles, so entries 0 and 1 are of kind 1 and entry 2 is of kind 2. The
    // double's "ger" comes out as "deu", and an audio component with its other fields left zero is
    // named MPEG1_L3.
    EXPECT_EQ(1, list[0]->kind);
    EXPECT_STREQ("deu", list[0]->language);
    EXPECT_STREQ("MPEG1_L3", list[0]->encoding);
    EXPECT_EQ(2, list[2]->kind);
    EXPECT_EQ(1, backend.selectComponent(list[1]));
    // The engine lets the components go; the back end's next list marks these unused.
    for (int i = 0; list[i]; ++i) list[i]->libraryRelease();
    // Only the array is freed here; the components were released one by one above, which needed
    // the array still to be there.
    std::free(list);
    ASSERT_EQ(1, backend.getComponents(&list));
    for (int i = 0; list[i]; ++i) list[i]->libraryRelease();
    std::free(list);
}

// userData must be the vector given when the listener was added, as the cast is not checked.
void heard(const char* name, const char*, const char*, const char* status, void* userData, int) {
    static_cast<std::vector<std::string>*>(userData)->push_back(std::string(name) + " " + status);
}

TEST_F(DavedVozedBackendTest, StreamEventListenersAreRefusedWithoutACarouselAndAnEmptyListRemovesWhole) {
    Client client;
    DavedVozedVideoBroadcastBackend backend(&client);
    ASSERT_EQ(1, backend.initBackend(""));
    std::vector<std::string> events;
    // No DSM-CC layer: the subscription cannot be made.
    EXPECT_EQ(0, backend.addStreamEventListener("dvb://233a.4002.1301.31/events", "a", 1, heard, &events));
    // A refused listener leaves no record behind. That is why removing it by name answers 0, while
    // removing all of them answers 1 even with nothing to remove.
    EXPECT_EQ(0u, backend.listenerCount());
    EXPECT_EQ(0, backend.removeStreamEventListener("dvb://233a.4002.1301.31/events", "a", 1));
    EXPECT_EQ(1, backend.removeAllStreamEventListeners()) << "an empty list";
    EXPECT_FALSE(backend.generateStreamEvent(&events, "", "a", "", "", AnyVbObjectEventGenerator::STREAM_EVENT_EVENT))
        << "no record is that listener";
}

}  // namespace davedvozedbackendtest
