#pragma once

#include "particles/ParticleRandom.h"
#include "particles/TXObject.h"
#include "particles/TXParticleSettings.h"
#include "particles/TXParticleSystem.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"
#include "platform/GameRandom.h"
#include "platform/ImageList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

// The one particle manager: the effects loaded from effect files, and the
// systems running now, started by name at a point, advanced once per game
// tick and drawn on request.
class TXParticleManager : public TXObject {
public:
    static constexpr int kMaxSystems = 500;
    static constexpr int kSystemCapacity = 3500;
    // Effect groups nested deeper than this are not followed.
    static constexpr int kMaxGroupDepth = 16;

    // The image list should hold the particle sheet when effects are loaded;
    // pictures removed or replaced later are looked up again by name.
    // `random` is the game's generator (emitter and thread choices).
    TXParticleManager(Canvas& canvas, const ImageList& images, GameRandom& random);
    ~TXParticleManager() override;
    TXParticleManager(const TXParticleManager&) = delete;
    TXParticleManager& operator=(const TXParticleManager&) = delete;

    // Where effect groups and emitter files named inside an effect file are
    // found (and LoadFile(name) too).
    void SetFileSource(EffectFileSource files) { files_ = std::move(files); }
    // A source reading the records of a media archive by key; folders in a
    // name are ignored ("data\ground.xml" reads "ground.xml"). The archive
    // must outlive the source.
    static EffectFileSource ArchiveSource(const ArchiveReader& archive);
    // The screen a zero clip rectangle stands for (1024 x 768 by default).
    void SetScreenSize(int width, int height);

    // Reads one effect file; every <xsettings> becomes an effect, and every
    // <particle-group> member is read the same way through the file source.
    // Returns whether any effect was added. Bad files add nothing.
    bool LoadFile(std::string_view name, std::span<const std::uint8_t> bytes);
    // The same, with the bytes from the file source.
    bool LoadFile(std::string_view name);

    // Starts the first effect whose uid matches `name` (case is ignored) at
    // `point`. Nothing (nullptr) for an unknown name or when 500 systems
    // run. The pointer is valid until the next Update, Clear or destruction;
    // to reach the system later, keep its Id() and use Find.
    TXParticleSystem* Spawn(std::string_view name, PointF point);
    // The running system with this id, or nullptr once it has been freed.
    TXParticleSystem* Find(std::uint64_t id);
    // Advances every system in list order and frees the finished ones; the
    // last system takes a freed slot, so the order changes.
    void Update(double dt);
    void Render(float dx, float dy);
    // Every system stops emitting; live particles live on.
    void StopAll();
    // Frees every system.
    void Clear();

    int Count() const { return count_; }
    const TXParticleSystem& System(int i) const { return *systems_[std::size_t(i)]; }
    // Live particles of every system.
    int LiveCount() const;
    int SettingsCount() const { return int(settings_.size()); }
    const TXParticleSettings& Settings(int i) const { return settings_[std::size_t(i)]; }
    // The first effect with this uid (case is ignored), or nullptr.
    const TXParticleSettings* FindSettings(std::string_view name) const;

private:
    int LoadBytes(std::string_view name, std::span<const std::uint8_t> bytes,
                  std::vector<std::string>& chain);
    // Effects keep their picture by pointer; when the image list has changed
    // since, every effect and system looks its picture up again by name.
    void RefreshImages();

    Canvas& canvas_;
    const ImageList& images_;
    GameRandom& random_;
    ParticleRandom between_;
    EffectFileSource files_;
    int screenWidth_ = 1024;
    int screenHeight_ = 768;
    std::vector<TXParticleSettings> settings_;  // uid kept in lower case
    std::array<std::unique_ptr<TXParticleSystem>, kMaxSystems> systems_;
    int count_ = 0;
    std::uint64_t lastId_ = 0;
    std::uint64_t imageGeneration_ = 0;
};

}  // namespace zelgara
