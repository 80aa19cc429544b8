#pragma once

// Small fixtures shared by the particle tests: a device that remembers what
// it is asked to draw, a manager wired to it, and effect files written from
// a table of elements.
#include "particles/TXParticleManager.h"
#include "platform/Canvas.h"
#include "platform/GameRandom.h"
#include "platform/ImageList.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelgara::particles_test {

class RecordingDevice : public RenderDevice {
public:
    struct Batch {
        TextureId texture;
        BlendMode blend;
        std::vector<Vertex> vertices;
    };
    TextureId CreateTexture(const ImageData&) override { return next_++; }
    void DestroyTexture(TextureId) override {}
    void DrawTriangles(TextureId t, const Vertex* v, int n, const int*, int, BlendMode b) override {
        batches.push_back({t, b, std::vector<Vertex>(v, v + n)});
    }
    void SetClip(const std::optional<RectI>& c) override { clips.push_back(c); }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    int DrawCalls() const override { return int(batches.size()); }

    // Every quad drawn, in order, over all batches.
    struct Quad {
        TextureId texture;
        BlendMode blend;
        Vertex v[4];
        float MinX() const { return std::min({v[0].x, v[1].x, v[2].x, v[3].x}); }
        float MaxX() const { return std::max({v[0].x, v[1].x, v[2].x, v[3].x}); }
        float MinY() const { return std::min({v[0].y, v[1].y, v[2].y, v[3].y}); }
        float MaxY() const { return std::max({v[0].y, v[1].y, v[2].y, v[3].y}); }
        float CenterX() const { return (MinX() + MaxX()) / 2; }
        float CenterY() const { return (MinY() + MaxY()) / 2; }
    };
    std::vector<Quad> Quads() const {
        std::vector<Quad> out;
        for (const Batch& b : batches)
            for (std::size_t i = 0; i + 3 < b.vertices.size(); i += 4)
                out.push_back({b.texture, b.blend,
                               {b.vertices[i], b.vertices[i + 1], b.vertices[i + 2], b.vertices[i + 3]}});
        return out;
    }

    std::vector<Batch> batches;
    std::vector<std::optional<RectI>> clips;
    TextureId next_ = 1;
};

// The elements of one <xsettings>; a test replaces the ones it is about
// (an empty text leaves the element out).
using Elements = std::map<std::string, std::string>;

inline Elements DefaultElements() {
    return {
        {"system", R"(<system uid="fx" lifetime="10" backwardrender="false"/>)"},
        {"texture", R"(<texture image="particles" pattern="0" drawfx="normal"/>)"},
        {"particle", R"(<particle lifemin="5" lifemax="5" middle="0.5"/>)"},
        {"color", R"(<color start="0xFFFFFFFF" mid="0xFFFFFFFF" end="0xFFFFFFFF" rnd="0"/>)"},
        {"anim", R"(<anim frameend="-1"/>)"},
        {"emission", R"(<emission rate="60" direction="0" relative="false" spread="0"/>)"},
        {"scale", R"(<scale rnd="0"><start x="1" y="1"/><mid x="1" y="1"/><end x="1" y="1"/></scale>)"},
    };
}

inline std::string Settings(Elements changes = {}) {
    Elements e = DefaultElements();
    for (auto& [name, text] : changes) e[name] = text;
    std::string out = "<xsettings>";
    for (auto& [name, text] : e) out += text;
    return out + "</xsettings>";
}

inline std::string EffectFile(Elements changes = {}) {
    return "<xparticles>" + Settings(std::move(changes)) + "</xparticles>";
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A manager over a recording device, with a 4 x 2 sheet of 32 x 16 frames
// registered as "particles" and a seeded game generator.
struct Rig {
    RecordingDevice device;
    Canvas canvas{device};
    ImageList images{device};
    GameRandom random{12345};
    TXParticleManager manager{canvas, images, random};
    std::map<std::string, std::string> files;  // what the file source serves

    Rig() {
        ImageData sheet;
        sheet.width = 128;
        sheet.height = 32;
        sheet.patternWidth = 32;
        sheet.patternHeight = 16;
        sheet.rgba.assign(std::size_t(128) * 32 * 4, 255);
        images.Add(sheet, "particles");
        manager.SetFileSource([this](std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
            auto it = files.find(std::string(name));
            if (it == files.end()) return std::nullopt;
            return Bytes(it->second);
        });
    }

    bool Load(const std::string& text, const std::string& name = "test.xml") {
        return manager.LoadFile(name, Bytes(text));
    }
    // Loads one effect and starts it at `at`.
    TXParticleSystem* Start(Elements changes = {}, PointF at = {0, 0}) {
        if (!Load(EffectFile(std::move(changes)))) return nullptr;
        return manager.Spawn(manager.Settings(manager.SettingsCount() - 1).uid, at);
    }
    std::vector<RecordingDevice::Quad> Draw(float dx = 0, float dy = 0) {
        device.batches.clear();
        manager.Render(dx, dy);
        canvas.Flush();
        return device.Quads();
    }
};

constexpr double kTick = 1.0 / 60.0;
constexpr float kPi = 3.14159265358979f;

inline float Degrees(float radians) { return radians * 180.0f / kPi; }
// The heading of a velocity in the effect's convention (0 = down, 90 = right).
inline float HeadingDegrees(const TXParticleSystem::Particle& p) {
    return Degrees(std::atan2(p.vx, p.vy));
}

}  // namespace zelgara::particles_test
