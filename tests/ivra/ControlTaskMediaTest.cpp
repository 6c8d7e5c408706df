// The control task's media side through the media object factory the program registers: it makes
// and initialises the media file reader (a reader that does not initialise stops the task's
// start), observes it, forwards the media file query calls unchanged and publishes its events;
// without a factory the calls answer null and false.
#include "ivra/AnyImageClient.h"
#include "ivra/AnyMediaDataSink.h"
#include "ivra/AnyMediaDataSource.h"
#include "ivra/AnyMediaFileReader.h"
#include "ivra/AnyMediaFileReaderEventsObserver.h"
#include "ivra/AnyMediaObjectFactory.h"
#include "ivra/CoreDirectoryListEntry.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/Startup.h"
#include "ivra/publishers/AnyMediaFileInformationObserver.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controltaskmediatest {

namespace {

class Reader : public AnyMediaFileReader {
public:
    bool initialise() override {
        calls.push_back("initialise");
        return initialises;
    }
    bool attach(AnyMediaFileReaderEventsObserver& o) override {
        observer = &o;
        return true;
    }
    bool detach(AnyMediaFileReaderEventsObserver&) override { return true; }
    void setFileTypeHelper(CoreFileTypeHelper*) override { calls.push_back("setFileTypeHelper"); }
    void setMaxFileCount(int n) override { calls.push_back("setMaxFileCount " + std::to_string(n)); }
    void setFileInformCount(int n) override { calls.push_back("setFileInformCount " + std::to_string(n)); }
    bool startQuery(UString path, const char* osPath, bool recursive, MediaFileType kind, AnyImageInterface*, int table, AnyMediaPlayerInterface*) override {
        calls.push_back(std::string("startQuery ") + path.charArray() + " " + osPath + " " + (recursive ? "1" : "0") + " " + std::to_string(int(kind)) + " " +
                        std::to_string(table));
        return true;
    }
    bool stopQuery(bool acknowledge) override {
        calls.push_back(std::string("stopQuery ") + (acknowledge ? "1" : "0"));
        return true;
    }
    CoreDirectoryListEntry* getBuffer(int& count) override {
        count = 1;
        return &entry;
    }
    void fileReadFromBufferCompleted() override { calls.push_back("fileReadFromBufferCompleted"); }
    bool postMessage(AnyMessage*) override { return false; }

    bool initialises = true;
    AnyMediaFileReaderEventsObserver* observer = nullptr;
    std::vector<std::string> calls;
    CoreDirectoryListEntry entry;
};

// The control task owns a source and a sink; these hold nothing.
class Source : public AnyMediaDataSource {
public:
    int requestData(unsigned, unsigned, unsigned char*) const override { return 0; }
    void registerDataProvider(AnyMediaDataProvider*) override {}
    AnyMediaDataProvider* unregisterDataProvider(AnyMediaDataProvider*) override { return nullptr; }
};

class Sink : public AnyMediaDataSink {
public:
    int sendData(unsigned, AnyStreamData*, bool) override { return 0; }
    void registerDataConsumer(AnyMediaDataConsumer*) override {}
    AnyMediaDataConsumer* unregisterDataConsumer(AnyMediaDataConsumer*) override { return nullptr; }
};

class Factory : public AnyMediaObjectFactory {
public:
    AnyMediaFileReader* createMediaFileReader() override {
        made = new Reader;
        made->initialises = initialises;
        return made;
    }
    AnyImageClient* createImageClient(ResourceArbitrator&, ResourceAccess&, OSDResourceManager&) override { return nullptr; }
    AnyImageInterface* createImageInterface(AnyImageClient&, uint32_t* const[4], unsigned, const Ratio&, bool, AnyDlnaStack*) override { return nullptr; }
    AnyMediaPlayerInterface* createMediaPlayerInterface(AnySolvaneClient&, AudioIF*, AnyResourceManagerInterface&, MediaPlayerPublisher&, AnyMediaDataSource&,
                                                        TSFilePlayer*, AnyDlnaStack*, AnyControlTaskPoster*) override {
        return nullptr;
    }
    AnyMediaDataConsumer* consumerOf(AnyMediaPlayerInterface&) override { return nullptr; }
    AnyMediaDataSource* createMediaDataSource() override { return new Source; }
    AnyMediaDataSink* createMediaDataSink() override { return new Sink; }

    bool initialises = true;
    Reader* made = nullptr;
};

class Listener : public AnyMediaFileInformationObserver {
public:
    void mediaFileReadProgress() override { heard.push_back("progress"); }
    void mediaFileReadCompleted() override { heard.push_back("completed"); }
    void mediaFileReadStopCompleted() override { heard.push_back("stopped"); }
    std::vector<std::string> heard;
};

class ControlTaskMedia : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override {
        task.reset();
        solvaneRegisterMediaObjectFactory(nullptr);
        QuoltTimerTerminate();
    }
    bool start() {
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &timeKeeper;
        collaborators.eitCacheController = &eitController;
        task.reset(new IVRAControlTask(setTop, collaborators));
        return task->initialise();
    }

    TestTuner tuner0{0};
    TestTuner tuner1{1};
    TestSetTop setTop{{&tuner0, &tuner1}};
    TestTimeKeeper timeKeeper;
    TestEITCacheController eitController;
    Factory factory;
    std::unique_ptr<IVRAControlTask> task;
};

}  // namespace

TEST_F(ControlTaskMedia, TheReaderIsMadeObservedAndGivenTheQueryCalls) {
    solvaneRegisterMediaObjectFactory(&factory);
    ASSERT_TRUE(start());
    ASSERT_NE(nullptr, factory.made);
    Reader& reader = *factory.made;
    EXPECT_EQ(static_cast<AnyMediaFileReaderEventsObserver*>(task.get()), reader.observer);
    task->setFileTypeHelper(nullptr);
    task->setMaxFileCount(25);
    task->setFileInformCount(10);
    EXPECT_TRUE(task->startMediaFileQuery("USB", "1,a:/music", true, MEDIA_FILE_AUDIO, nullptr, 9, nullptr));
    int count = 0;
    EXPECT_EQ(&reader.entry, task->getMediaFileBuffer(count));
    EXPECT_EQ(1, count);
    task->fileReadFromBufferCompleted();
    EXPECT_TRUE(task->stopMediaFileQuery(true));
    EXPECT_EQ((std::vector<std::string>{"initialise", "setFileTypeHelper", "setMaxFileCount 25", "setFileInformCount 10", "startQuery USB 1,a:/music 1 2 9",
                                        "fileReadFromBufferCompleted", "stopQuery 1"}),
              reader.calls);
    // The reader's events reach the media file information publisher's listeners.
    Listener listener;
    ASSERT_TRUE(task->getMediaFileInformationPublisher()->registerListener(&listener));
    reader.observer->mediaFileReadProgressEvent();
    reader.observer->mediaFileReadCompletedEvent();
    reader.observer->mediaFileReadStopCompletedEvent();
    EXPECT_EQ((std::vector<std::string>{"progress", "completed", "stopped"}), listener.heard);
    task->getMediaFileInformationPublisher()->deregisterListener(&listener);
}

TEST_F(ControlTaskMedia, AReaderThatDoesNotInitialiseStopsTheStart) {
    factory.initialises = false;
    solvaneRegisterMediaObjectFactory(&factory);
    EXPECT_FALSE(start());
}

TEST_F(ControlTaskMedia, WithoutAFactoryTheCallsAnswerNothing) {
    ASSERT_TRUE(start());
    EXPECT_FALSE(task->startMediaFileQuery("USB", "1,a:", true, MEDIA_FILE_ALL, nullptr, 9, nullptr));
    EXPECT_FALSE(task->stopMediaFileQuery(false));
    int count = 5;
    EXPECT_EQ(nullptr, task->getMediaFileBuffer(count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, task->requestImageInterface(false));
    EXPECT_FALSE(task->releaseImageInterface(nullptr));
}

}  // namespace controltaskmediatest
