// libFuzzer target: the layout reader and the engine that builds controls
// from what it reads. Any input must either load or be refused with a
// LayoutError; nothing else may escape, crash or hang.
//
//   clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I src \
//     tests/fuzz/LayoutReaderFuzz.cpp src/gui/*.cpp src/gui/layout/*.cpp \
//     src/platform/{Archive,BitmapFont,Canvas,FontList,ImageData,ImageList,Text1251,TextLayout}.cpp \
//     src/platform/null/NullRenderDevice.cpp -lz -lpugixml -o layout-fuzz
#include "gui/ControlEngine.h"
#include "gui/layout/LayoutFile.h"
#include "platform/null/NullRenderDevice.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    try {
        ReadLayout(bytes, "fuzz.gui");
    } catch (const LayoutError&) {
        return 0;
    }
    // It reads: the engine must build it or refuse it, then route and paint.
    NullRenderDevice device;
    Canvas canvas(device);
    TControlEngine engine(canvas);
    try {
        engine.LoadLayout(bytes, "fuzz.gui");
    } catch (const LayoutError&) {
        return 0;
    }
    for (const auto& form : engine.Root().WinControls())
        if (auto* f = dynamic_cast<TCustomAForm*>(form.get())) engine.ShowForm(*f, false);
    InputEvent e;
    for (InputType type : {InputType::MouseMove, InputType::LeftDown, InputType::MouseMove, InputType::LeftUp,
                           InputType::WindowClick}) {
        e.type = type;
        e.x = size > 0 ? data[0] * 4 : 0;
        e.y = size > 1 ? data[1] * 3 : 0;
        engine.HandleEvent(e);
    }
    e.type = InputType::KeyDown;
    e.key = Key::Tab;
    engine.HandleEvent(e);
    engine.Paint();
    canvas.Flush();
    return 0;
}
