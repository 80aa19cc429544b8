/*
 * Loads particle effect definitions from XML and runs the particle systems spawned from them.
 * LoadFile fetches bytes through the files_ callback, such as the one ArchiveSource builds.
 * LoadBytes parses them, appends TXParticleSettings to settings_, and follows particle-group
 * members recursively. Spawn looks a definition up by its lowercase uid and puts a new
 * TXParticleSystem into systems_, where the first count_ slots are live. Update advances the
 * systems and removes finished ones, and Render draws them. RefreshImages runs before loading,
 * spawning and drawing, and re-resolves image references whenever the image list's generation has
 * changed.
 */
#include "particles/TXParticleManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace zelgara {

namespace {

// "data\ground.xml" and "effects/ground.xml" both name "ground.xml".
std::string_view FileName(std::string_view path) {
    // Both slash kinds count as separators, and surrounding spaces are trimmed.
    std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace

TXParticleManager::TXParticleManager(Canvas& canvas, const ImageList& images, GameRandom& random)
    : canvas_(canvas), images_(images), random_(random) {}

TXParticleManager::~TXParticleManager() = default;

EffectFileSource TXParticleManager::ArchiveSource(const ArchiveReader& archive) {
    // The lambda holds a reference to archive, so the archive must outlive the returned source.
    return [&archive](std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
        int index = archive.Find(FileName(name));
        if (index < 0) return std::nullopt;
        try {
            return archive.Read(index);
        } catch (const ArchiveError&) {
            return std::nullopt;  // a damaged record is a missing effect, not a crash
        }
    };
}

void TXParticleManager::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

bool TXParticleManager::LoadFile(std::string_view name) {
    // Without a file source nothing can be loaded.
    if (!files_) return false;
    std::optional<std::vector<std::uint8_t>> bytes = files_(name);
    return bytes && LoadFile(name, *bytes);
}

bool TXParticleManager::LoadFile(std::string_view name, std::span<const std::uint8_t> bytes) {
    // Refreshing first brings existing definitions up to the current image list, so they match the
    // definitions resolved during this load. The result is true only when at least one definition
    // was added.
    RefreshImages();
    std::vector<std::string> chain;
    return LoadBytes(name, bytes, chain) > 0;
}

int TXParticleManager::LoadBytes(std::string_view name, std::span<const std::uint8_t> bytes,
                                 std::vector<std::string>& chain) {
    // A group that contains itself, directly or through others, is read once.
    std::string key = AsciiLower(FileName(name));
    // chain holds the lowercase names of the files being read right now. For example, if a.xml
    // groups b.xml and b.xml groups a.xml, the inner a.xml is found in chain and adds 0. A file
    // reached through two separate branches is read twice, and its definitions are appended twice.
    if (int(chain.size()) >= kMaxGroupDepth ||
        std::find(chain.begin(), chain.end(), key) != chain.end())
        return 0;

    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return 0;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "xparticles") != 0 && std::strcmp(root.name(), "unires") != 0)
        return 0;

    chain.push_back(key);
    int loaded = 0;
    for (pugi::xml_node child : root.children()) {
        if (std::strcmp(child.name(), "particle-group") == 0) {
            // Groups are skipped when there is no source to fetch their members from.
            if (!files_) continue;
            for (pugi::xml_node member : child.children("particles")) {
                const char* source = member.attribute("source").as_string("");
                if (!*source) continue;
                if (std::optional<std::vector<std::uint8_t>> member_bytes = files_(source))
                    loaded += LoadBytes(source, *member_bytes, chain);
            }
        } else if (std::strcmp(child.name(), "xsettings") == 0) {
            TXParticleSettings settings =
                TXParticleSettings::FromXml(child, files_ ? &files_ : nullptr);
            // The uid is lowercased so that FindSettings, which lowercases the name it is given,
            // matches it in any case.
            settings.uid = AsciiLower(settings.uid);
            settings.image = images_.Find(settings.imageName);
            settings_.push_back(std::move(settings));
            ++loaded;
        }
    }
    chain.pop_back();
    return loaded;
}

const TXParticleSettings* TXParticleManager::FindSettings(std::string_view name) const {
    const std::string lower = AsciiLower(name);
    // A linear search; if uids repeat, the definition loaded first wins.
    for (const TXParticleSettings& s : settings_)
        if (s.uid == lower) return &s;
    return nullptr;
}

void TXParticleManager::RefreshImages() {
    // Nothing is done while the image list's generation is unchanged, so the per-frame call stays
    // cheap.
    if (images_.Generation() == imageGeneration_) return;
    imageGeneration_ = images_.Generation();
    for (TXParticleSettings& s : settings_) s.image = images_.Find(s.imageName);
    for (int i = 0; i < count_; ++i) {
        TXParticleSystem& system = *systems_[std::size_t(i)];
        system.SetImage(images_.Find(system.Settings().imageName));
    }
}

TXParticleSystem* TXParticleManager::Spawn(std::string_view name, PointF point) {
    RefreshImages();
    const TXParticleSettings* settings = FindSettings(name);
    // Returns null for an unknown name, or when kMaxSystems systems are already live.
    if (!settings || count_ >= kMaxSystems) return nullptr;
    auto system = std::make_unique<TXParticleSystem>(kSystemCapacity, between_, random_);
    // Each spawn takes the next id, so ids are not reused within one manager.
    system->SetId(++lastId_);
    system->SetCanvas(&canvas_);
    system->SetSettings(*settings);
    system->MoveTo(point, true);
    system->Start(screenWidth_, screenHeight_);
    systems_[std::size_t(count_)] = std::move(system);
    return systems_[std::size_t(count_++)].get();
}

TXParticleSystem* TXParticleManager::Find(std::uint64_t id) {
    for (int i = 0; i < count_; ++i)
        if (systems_[std::size_t(i)]->Id() == id) return systems_[std::size_t(i)].get();
    return nullptr;
}

void TXParticleManager::Update(double dt) {
    int i = 0;
    while (i < count_) {
        TXParticleSystem& system = *systems_[std::size_t(i)];
        system.Update(dt);
        if (!system.Finished()) {
            ++i;
            continue;
        }
        // The last system takes the slot and is updated when the loop
        // comes back to it, so every system advances once per call.
        --count_;
        // Moving the last system into the slot changes the order of the systems, and with it the
        // order Render draws them in.
        systems_[std::size_t(i)] = std::move(systems_[std::size_t(count_)]);
    }
}

void TXParticleManager::Render(float dx, float dy) {
    RefreshImages();
    for (int i = 0; i < count_; ++i) systems_[std::size_t(i)]->Render(dx, dy);
}

void TXParticleManager::StopAll() {
    for (int i = 0; i < count_; ++i) systems_[std::size_t(i)]->Stop();
}

void TXParticleManager::Clear() {
    // Destroys every system, so pointers returned earlier by Spawn or Find must not be used after
    // this call.
    for (int i = 0; i < count_; ++i) systems_[std::size_t(i)].reset();
    count_ = 0;
}

int TXParticleManager::LiveCount() const {
    int live = 0;
    // Sums the particles across all systems, not the number of systems.
    for (int i = 0; i < count_; ++i) live += systems_[std::size_t(i)]->LiveCount();
    return live;
}

}  // namespace zelgara
