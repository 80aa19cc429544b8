// The sound system on the null audio device: loading from archives, types by
// extension, play/stop/volume by name (first match only), looping, and the
// error texts.
#include "app/TSoundSystem.h"
#include "platform/Archive.h"
#include "platform/null/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

using Op = NullAudioDevice::Op;

// Turns text into the byte vector that the loaders take.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class SoundSystemTest : public ::testing::Test {
protected:
    // Each test gets a fresh sound system on the fixture's device.
    void SetUp() override { sound_ = Make(); }

    std::unique_ptr<TSoundSystem> Make() {
        // Every error text is collected in errors_, so tests can compare the texts in order.
        return std::make_unique<TSoundSystem>(device_, [this](TSoundSystem&, const std::string& m) {
            errors_.push_back(m);
        });
    }

    // Loads each name from memory with distinct bytes.
    void Load(std::initializer_list<const char*> names) {
        // An ASSERT inside a helper returns only from the helper, so a failed load ends Load early
        // while the test goes on to its later checks.
        for (const char* name : names) ASSERT_TRUE(sound_->LoadFromMemory(name, Bytes(std::string("data of ") + name)));
    }

    // at() throws on a bad index instead of reading past the list.
    SoundHandle HandleOf(int index) const { return sound_->Items().at(index).Handle; }

    // The calls the device saw for one sound, of one kind.
    std::vector<NullAudioDevice::Call> CallsOf(Op op) const {
        // Filters by operation only, across all sounds, in the order the device saw the calls.
        std::vector<NullAudioDevice::Call> out;
        for (const auto& c : device_.Calls())
            if (c.op == op) out.push_back(c);
        return out;
    }

    // Declared before sound_, the device is destroyed after it, so it outlives the sound system
    // that uses it.
    NullAudioDevice device_;
    std::vector<std::string> errors_;
    std::unique_ptr<TSoundSystem> sound_;
};

TEST(SoundSystemTypes, ByExtensionIgnoringCase) {
    struct Case {
        const char* key;
        int type;
    } cases[] = {
        {"music_01.mp3", 2}, {"COIN.MP3", 2}, {"a.Mp3", 2},      {"x.ogg", 3},      {"X.OGG", 3},
        {"hit.wav", 4},      {"HIT.Wav", 4},  {"song.mod", 1},   {"song.XM", 1},    {"s.s3m", 1},
        {"s.MTM", 1},        {"s.umx", 1},    {"s.mo3", 1},      {"s.IT", 1},       {"noext", 0},
        {"x.mp4", 0},        {"x.mp3.bak", 0}, {"x.", 0},        {"mp3", 0},        {"x.its", 0},
        {"dir.mp3/file", 0}, {"", 0},
    };
    // Only the text after the last dot counts, in any case. So x.mp3.bak, dir.mp3/file and a bare
    // mp3 all give 0, while every module extension gives 1.
    for (const Case& c : cases) EXPECT_EQ(TSoundSystem::SoundTypeOf(c.key), c.type) << c.key;
}

TEST(SoundSystemCreate, ChecksTheLibraryVersionAndOpensTheDevice) {
    struct Case {
        AudioVersion loaded;
        bool openFails;
        std::vector<std::string> messages;
        bool open;
    } cases[] = {
        {{1, 0, 0}, false, {}, true},
        {{1, 3, 9}, false, {}, true},  // a newer minor release is fine
        {{2, 0, 0}, false, {"Error initializing sound. null audio version 1.0 was not loaded!"}, true},
        {{0, 9, 0}, false, {"Error initializing sound. null audio version 1.0 was not loaded!"}, true},
        {{1, 0, 0}, true, {"Error initializing sound"}, false},
        {{3, 0, 0}, true, {"Error initializing sound. null audio version 1.0 was not loaded!", "Error initializing sound"},
         false},
    };
    for (const Case& c : cases) {
        NullAudioDevice device;
        // A loaded major version of 1 passes with any minor. Another major gives the version
        // message, but the device still opens.
        device.SetLoadedVersion(c.loaded);
        // An open failure adds its own message after any version message and leaves the device
        // closed.
        device.SetOpenFails(c.openFails);
        std::vector<std::string> messages;
        TSoundSystem sound(device, [&](TSoundSystem&, const std::string& m) { messages.push_back(m); });
        EXPECT_EQ(messages, c.messages) << c.loaded.major << "." << c.loaded.minor;
        EXPECT_EQ(device.IsOpen(), c.open);
        if (c.open) {
            // An open device was opened at 44100.
            EXPECT_EQ(device.OpenFrequency(), 44100);
        }
    }
}

TEST(SoundSystemCreate, WithoutAHandlerFailuresAreQuiet) {
    NullAudioDevice device;
    device.SetOpenFails(true);
    // With no error handler, the failed open and the failed load stay silent, and playing a name
    // that was never loaded does nothing.
    TSoundSystem sound(device);
    EXPECT_FALSE(sound.LoadFromMemory("a.mp3", Bytes("x")));
    sound.Play("a.mp3", false);
    EXPECT_EQ(sound.Count(), 0);
}

class SoundSystemArchiveTest : public SoundSystemTest {
protected:
    void SetUp() override {
        SoundSystemTest::SetUp();
        // One folder per test name under gtest's temporary folder.
        dir_ = fs::path(::testing::TempDir()) / ("zelgara-sounds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
        path_ = (dir_ / "sounds.dat").string();
        ArchiveWriter writer;
        writer.Add("coin.mp3", RecordType::Sound, Bytes("coin bytes"));
        writer.Add("hit.wav", RecordType::Sound, Bytes("hit bytes"));
        // readme.txt is stored as a sound record but has no sound extension, for the
        // unsupported-type cases.
        writer.Add("readme.txt", RecordType::Sound, Bytes("text"));
        writer.Save(path_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
};

TEST_F(SoundSystemArchiveTest, LoadsRecordsWithTheirTypeAndFullVolume) {
    std::vector<std::pair<int, std::string>> loaded;
    // OnLoad receives the system itself, plus the new sound's index and name.
    sound_->OnLoad = [&](TSoundSystem& sender, int index, const std::string& name) {
        EXPECT_EQ(&sender, sound_.get());
        loaded.emplace_back(index, name);
    };
    ArchiveReader archive(path_);
    ASSERT_TRUE(sound_->LoadFromArchive("coin.mp3", archive));
    ASSERT_TRUE(sound_->LoadFromArchive("hit.wav", archive));
    ASSERT_EQ(sound_->Count(), 2);

    const TSoundData& coin = sound_->Items()[0];
    EXPECT_EQ(coin.Name, "coin.mp3");
    EXPECT_EQ(coin.Index, 0);
    EXPECT_EQ(coin.SoundType, TSoundSystem::kMp3);
    EXPECT_EQ(coin.Volume, 100);
    const auto* coinState = device_.State(coin.Handle);
    ASSERT_NE(coinState, nullptr);
    // An mp3 goes to the device as a stream, and a wav as a sample.
    EXPECT_EQ(coinState->kind, AudioKind::Stream);
    EXPECT_EQ(coinState->bytes, Bytes("coin bytes"));
    EXPECT_EQ(coinState->volume, 100);

    const TSoundData& hit = sound_->Items()[1];
    EXPECT_EQ(hit.Index, 1);
    EXPECT_EQ(hit.SoundType, TSoundSystem::kWav);
    EXPECT_NE(hit.Handle, coin.Handle);
    EXPECT_EQ(device_.State(hit.Handle)->kind, AudioKind::Sample);

    // OnLoad fires once per successful load, in load order.
    EXPECT_EQ(loaded, (std::vector<std::pair<int, std::string>>{{0, "coin.mp3"}, {1, "hit.wav"}}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SoundSystemArchiveTest, MissingRecordsAndUnsupportedTypesFailSilently) {
    ArchiveReader archive(path_);
    // Calls are cleared first, so a Load call from either attempt would show up.
    device_.ClearCalls();
    EXPECT_FALSE(sound_->LoadFromArchive("absent.mp3", archive));
    EXPECT_FALSE(sound_->LoadFromArchive("readme.txt", archive));
    EXPECT_EQ(sound_->Count(), 0);
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(CallsOf(Op::Load).empty()) << "an unsupported type never reaches the device";
}

TEST_F(SoundSystemArchiveTest, DeviceRefusalIsReportedWithItsCode) {
    ArchiveReader archive(path_);
    bool loadRaised = false;
    sound_->OnLoad = [&](TSoundSystem&, int, const std::string&) { loadRaised = true; };
    // BadData makes the device refuse the next load, and the message carries the device's error
    // code.
    device_.SetLoadError(AudioError::BadData);
    EXPECT_FALSE(sound_->LoadFromArchive("coin.mp3", archive));
    EXPECT_EQ(errors_, std::vector<std::string>{"Unable to load sound coin.mp3 - null audio errocode 2"});
    EXPECT_EQ(sound_->Count(), 0);
    // A refused sound is neither kept nor announced through OnLoad.
    EXPECT_FALSE(loadRaised);

    device_.SetLoadError(AudioError::None);
    EXPECT_TRUE(sound_->LoadFromArchive("coin.mp3", archive));
    // The refusal used up no index, so the first kept sound is still index 0.
    EXPECT_EQ(sound_->Items()[0].Index, 0);
}

TEST_F(SoundSystemArchiveTest, DamagedRecordIsReportedWithTheReason) {
    {
        // The record data sits at the end of the file: break its last byte.
        std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
        // readme.txt was added last, so its data ends the file. XOR with a nonzero value always
        // changes the byte.
        f.seekg(-1, std::ios::end);
        char c = 0;
        f.get(c);
        f.seekp(-1, std::ios::end);
        f.put(static_cast<char>(c ^ 0x5a));
    }
    ArchiveReader archive(path_);
    // The damage is reported even for this record, whose type alone fails silently.
    EXPECT_FALSE(sound_->LoadFromArchive("readme.txt", archive));
    ASSERT_EQ(errors_.size(), 1u);
    // rfind at position 0 checks that the message starts with this text, and the rest must name
    // the archive file.
    EXPECT_EQ(errors_[0].rfind("Unable to load sound readme.txt. ", 0), 0u) << errors_[0];
    EXPECT_NE(errors_[0].find("sounds.dat"), std::string::npos) << errors_[0];
    EXPECT_EQ(sound_->Count(), 0);
}

TEST_F(SoundSystemTest, PlayingWhilePlayingGoesOnAndStopRewinds) {
    Load({"coin.mp3"});
    sound_->Play("coin.mp3", false);
    sound_->Play("coin.mp3", false);
    EXPECT_TRUE(sound_->IsPlaying("coin.mp3"));
    sound_->Stop("coin.mp3");
    EXPECT_FALSE(sound_->IsPlaying("coin.mp3"));
    sound_->Play("coin.mp3", false);

    // started tells whether a play call began the sound from its start.
    auto plays = CallsOf(Op::Play);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[0].started);
    EXPECT_FALSE(plays[1].started) << "a second play lets the sound go on";
    EXPECT_TRUE(plays[2].started) << "after a stop the sound starts from its beginning";
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SoundSystemTest, WithoutARecordTheDeviceStillKeepsItsState) {
    Load({"coin.mp3"});
    device_.ClearCalls();
    // With recording off, the device keeps no log but still tracks playing, volume and the loop
    // flag.
    device_.SetRecordCalls(false);
    sound_->Play("coin.mp3", true);
    sound_->SetVolume("coin.mp3", 40);
    EXPECT_TRUE(device_.Calls().empty());
    EXPECT_TRUE(sound_->IsPlaying("coin.mp3"));
    EXPECT_EQ(device_.State(HandleOf(0))->volume, 40);
    EXPECT_TRUE(device_.State(HandleOf(0))->loop);
    sound_->Stop("coin.mp3");
    EXPECT_FALSE(sound_->IsPlaying("coin.mp3"));
    device_.SetRecordCalls(true);
    sound_->Play("coin.mp3", false);
    ASSERT_EQ(CallsOf(Op::Play).size(), 1u);
    EXPECT_TRUE(CallsOf(Op::Play)[0].started);
    // The volume set while calls were unrecorded carries over to the next play.
    EXPECT_EQ(CallsOf(Op::Play)[0].value, 40);
}

TEST_F(SoundSystemTest, LoopedMusicReplayedEverySecondKeepsItsPlace) {
    Load({"music_01.mp3"});
    SoundHandle music = HandleOf(0);
    for (int second = 0; second < 5; ++second) {
        sound_->Play("music_01.mp3", true);
        sound_->SetVolume("music_01.mp3", 85);
        // EndPass acts as the sound reaching its end once, and a looped sound starts again.
        device_.EndPass(music);
    }
    auto plays = CallsOf(Op::Play);
    ASSERT_EQ(plays.size(), 5u);
    // Only the first play starts the track; each later play while it runs leaves it going.
    for (std::size_t i = 0; i < plays.size(); ++i) EXPECT_EQ(plays[i].started, i == 0) << i;
    EXPECT_EQ(device_.State(music)->passes, 5) << "it starts again at each end";
    EXPECT_TRUE(sound_->IsPlaying("music_01.mp3"));

    // Silenced while a dialog is open: it keeps playing at volume 0.
    sound_->Play("music_01.mp3", true);
    sound_->SetVolume("music_01.mp3", 0);
    EXPECT_TRUE(sound_->IsPlaying("music_01.mp3"));
    EXPECT_EQ(device_.State(music)->volume, 0);
    EXPECT_EQ(sound_->Items()[0].Volume, 0);
    EXPECT_TRUE(CallsOf(Op::Stop).empty());
}

TEST_F(SoundSystemTest, PlayingAgainReplacesTheLoopFlag) {
    Load({"elevator.mp3", "coin.mp3"});
    SoundHandle loop = HandleOf(0), once = HandleOf(1);

    sound_->Play("elevator.mp3", true);
    sound_->Play("elevator.mp3", false);  // from now on it ends at its end
    EXPECT_FALSE(sound_->Items()[0].Looped);
    // Ending a pass now stops the sound, since the last play asked for no loop.
    device_.EndPass(loop);
    EXPECT_FALSE(sound_->IsPlaying("elevator.mp3"));

    sound_->Play("coin.mp3", false);
    sound_->Play("coin.mp3", true);  // and this one now loops
    EXPECT_TRUE(sound_->Items()[1].Looped);
    device_.EndPass(once);
    EXPECT_TRUE(sound_->IsPlaying("coin.mp3"));
}

TEST_F(SoundSystemTest, OnlyTheFirstSoundOfANameIsActedOn) {
    Load({"dup.mp3", "other.mp3", "dup.mp3"});
    SoundHandle first = HandleOf(0), second = HandleOf(2);
    device_.ClearCalls();
    sound_->Play("dup.mp3", true);
    sound_->SetVolume("dup.mp3", 30);
    sound_->Stop("dup.mp3");
    sound_->Play("dup.mp3", false);
    for (const auto& call : device_.Calls()) EXPECT_EQ(call.sound, first);
    // Play, SetVolume, Stop and Play each reach only the first sound of that name.
    EXPECT_EQ(device_.Calls().size(), 4u);
    // The second dup.mp3 keeps its load volume and never plays.
    EXPECT_EQ(device_.State(second)->volume, 100);
    EXPECT_FALSE(device_.IsPlaying(second));
    EXPECT_EQ(sound_->IndexOf("dup.mp3"), 0);
}

TEST_F(SoundSystemTest, UnknownNamesAndIndexesDoNothing) {
    Load({"coin.mp3"});
    device_.ClearCalls();
    sound_->Play("never.mp3", false);
    sound_->Play("COIN.MP3", false);  // names match exactly
    sound_->Stop("never.mp3");
    sound_->SetVolume("Coin.mp3", 10);
    // -1 is below the range, 1 equals Count and 7 is past it, so none of them reach the device.
    for (int index : {-1, 1, 7}) {
        sound_->PlayByIndex(index, true);
        sound_->StopByIndex(index);
        sound_->SetVolumeByIndex(index, 10);
    }
    EXPECT_TRUE(device_.Calls().empty());
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(sound_->Items()[0].Volume, 100);
}

TEST_F(SoundSystemTest, VolumeIsClampedToZeroToHundred) {
    Load({"coin.mp3"});
    struct Case {
        int asked, kept;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {55, 55}, {100, 100}, {101, 100}, {250, 100}};
    for (const Case& c : cases) {
        // The clamped value is kept both in the sound's own record and on the device.
        sound_->SetVolume("coin.mp3", c.asked);
        EXPECT_EQ(sound_->Items()[0].Volume, c.kept) << c.asked;
        EXPECT_EQ(device_.State(HandleOf(0))->volume, c.kept) << c.asked;
    }
}

TEST_F(SoundSystemTest, AFailedPlayIsReported) {
    Load({"coin.mp3"});
    device_.SetPlayFails(true);
    sound_->Play("coin.mp3", false);
    EXPECT_EQ(errors_, std::vector<std::string>{"Unable to play sound coin.mp3"});
}

TEST_F(SoundSystemTest, FreeAllReleasesEverySoundOnceAndKeepsTheDevice) {
    Load({"a.mp3", "b.mp3", "c.wav"});
    sound_->Play("a.mp3", true);
    std::vector<SoundHandle> handles = {HandleOf(0), HandleOf(1), HandleOf(2)};
    device_.ClearCalls();
    sound_->FreeAll();
    EXPECT_EQ(sound_->Count(), 0);
    EXPECT_TRUE(sound_->Items().empty());
    EXPECT_EQ(device_.LoadedCount(), 0);
    auto frees = CallsOf(Op::Free);
    ASSERT_EQ(frees.size(), 3u);
    // One free per sound, in load order.
    for (std::size_t i = 0; i < frees.size(); ++i) EXPECT_EQ(frees[i].sound, handles[i]);
    EXPECT_EQ(device_.Calls().front().op, Op::StopAll) << "output stops before anything is freed";
    EXPECT_TRUE(device_.IsOpen());

    device_.ClearCalls();
    // After FreeAll the name is unknown, so nothing reaches the device.
    sound_->Play("a.mp3", false);
    EXPECT_TRUE(device_.Calls().empty());
    Load({"a.mp3"});
    // Indexes restart at 0 after FreeAll.
    EXPECT_EQ(sound_->Items()[0].Index, 0);
}

TEST_F(SoundSystemTest, DestroyStopsFreesAndClosesOnce) {
    Load({"a.mp3", "b.mp3"});
    sound_->Play("b.mp3", true);
    device_.ClearCalls();
    sound_->Destroy();
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_EQ(device_.LoadedCount(), 0);
    EXPECT_EQ(sound_->Count(), 0);
    std::vector<Op> ops;
    for (const auto& c : device_.Calls()) ops.push_back(c.op);
    // Everything is stopped, each sound is freed, and then the device is closed.
    EXPECT_EQ(ops, (std::vector<Op>{Op::StopAll, Op::Free, Op::Free, Op::Close}));

    device_.ClearCalls();
    sound_.reset();  // the destructor does not close a second time
    EXPECT_TRUE(CallsOf(Op::Close).empty());
}

TEST_F(SoundSystemTest, LoadsAfterDestroyFail) {
    sound_->Destroy();
    // The closed device refuses the load, which is reported with code 1.
    EXPECT_FALSE(sound_->LoadFromMemory("a.mp3", Bytes("x")));
    EXPECT_EQ(errors_, std::vector<std::string>{"Unable to load sound a.mp3 - null audio errocode 1"});
}

TEST_F(SoundSystemTest, EndNoticesReachTheMainThreadThroughUpdate) {
    Load({"coin.mp3", "music_01.mp3"});
    std::vector<SoundHandle> ended;
    // End notices reach this handler only through Update.
    device_.SetEndHandler([&](SoundHandle h) { ended.push_back(h); });
    sound_->Play("coin.mp3", false);
    sound_->Play("music_01.mp3", true);
    device_.EndPass(HandleOf(0));
    device_.EndPass(HandleOf(1));
    EXPECT_TRUE(ended.empty()) << "nothing is delivered before Update";
    sound_->Update();
    EXPECT_EQ(ended, std::vector<SoundHandle>{HandleOf(0)}) << "a looped sound does not end";
    // The first Update delivered everything queued, so a second Update has nothing left.
    sound_->Update();
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(SoundSystemTest, SamplesOverlapUpToThreeVoices) {
    Load({"hit.wav"});
    SoundHandle hit = HandleOf(0);
    for (int i = 0; i < 5; ++i) sound_->Play("hit.wav", false);
    auto plays = CallsOf(Op::Play);
    for (const auto& p : plays) EXPECT_TRUE(p.started) << "every play of a sample starts a voice";
    // However many plays are made, the voices in use stop at kSampleVoices.
    EXPECT_EQ(device_.State(hit)->voices, AudioDevice::kSampleVoices);
    sound_->Stop("hit.wav");
    EXPECT_EQ(device_.State(hit)->voices, 0) << "stop silences all of them";
}

}  // namespace
