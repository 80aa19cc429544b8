// The dialog engine: loading the three layout files (target: 2 ms in all)
// and painting the busiest dialog, the player selection with a full list
// (target: 0.5 ms of CPU), on the null renderer so that only our own work
// is measured.
#include "gui/ACtrlListBoxes.h"
#include "gui/ControlEngine.h"
#include "platform/Archive.h"
#include "platform/null/NullRenderDevice.h"

#include <benchmark/benchmark.h>


using namespace zelgara;

namespace {


void BM_LoadThreeLayouts(benchmark::State& state) {
    const std::string dir = ZELGARA_DATA_DIR;
    NullRenderDevice device;
    Canvas canvas(device);
    for (auto _ : state) {
        TControlEngine settings(canvas), options(canvas), users(canvas);
        settings.LoadLayout(dir + "/settings.gui");
        options.LoadLayout(dir + "/options.gui");
        users.LoadLayout(dir + "/selectuser.gui");
        benchmark::DoNotOptimize(users.Root().WinControls().size());
    }
}
BENCHMARK(BM_LoadThreeLayouts)->Unit(benchmark::kMicrosecond);

void BM_PaintPlayerSelection(benchmark::State& state) {
    const std::string dir = ZELGARA_DATA_DIR;
    ArchiveReader preload(dir + "/preloading.dat");
    NullRenderDevice device;
    Canvas canvas(device);
    TControlEngine users(canvas);
    users.LoadFonts(preload);
    users.LoadImages(preload);
    users.LoadLayout(dir + "/selectuser.gui");
    TAForm* form = users.FindForm("frmSelect");
    users.ShowForm(*form, true);
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) names.push_back("Игрок номер " + std::to_string(i + 1));
    users.FindListBox("frmSelect", "lstNames")->SetLines(names);
    users.FindListBox("frmSelect", "lstNames")->SetItemIndex(3);
    for (auto _ : state) {
        device.BeginFrame(Color::Black());
        users.Paint();
        canvas.Flush();
        device.EndFrame();
    }
    state.counters["triangles"] = device.Triangles();
}
BENCHMARK(BM_PaintPlayerSelection)->Unit(benchmark::kMicrosecond);

}  // namespace

