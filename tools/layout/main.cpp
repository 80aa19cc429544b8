// zelgara-layout: compiles a dialog layout from its text form into the
// binary layout file the game reads, and checks that the game can build it.
//
//   zelgara-layout SOURCE.layout OUT.gui
#include "LayoutText.h"
#include "gui/ControlEngine.h"
#include "gui/layout/LayoutFile.h"
#include "platform/null/NullRenderDevice.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace zelgara;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelgara-layout SOURCE.layout OUT.gui\n");
        return 2;
    }
    const std::string source = argv[1], out = argv[2];
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open " + source);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LayoutObject root = ParseLayoutText(text, source);
        std::vector<std::uint8_t> bytes = WriteLayout(root);

        // The game must be able to build what we write: every class and
        // property known, every value of the right type.
        NullRenderDevice device;
        Canvas canvas(device);
        TControlEngine engine(canvas);
        engine.LoadLayout(bytes, source);

        std::filesystem::path outPath(out);
        if (outPath.has_parent_path()) std::filesystem::create_directories(outPath.parent_path());
        std::string tmp = out + ".tmp";
        {
            std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!file) throw std::runtime_error("cannot write " + out);
        }
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelgara-layout: %s\n", e.what());
        return 1;
    }
    return 0;
}
