// zelgara-sim: the real game, headless, driven by a script of commands.
//   zelgara-sim [--data DIR] [--home DIR] [--seed N] [SCRIPT]
// Without --data the archives are found as the game finds them.
// Commands come from SCRIPT, or from standard input when it is `-` or
// absent, one per line; output is flushed after every command.
#include "Simulator.h"

#include "platform/Folders.h"
#include "platform/RegularFile.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string data, home, script;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zelgara-sim: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--data") data = value();
        else if (a == "--home") home = value();
        else if (a == "--seed") {
            std::string v = value();
            try {
                seed = std::stoull(v);
            } catch (const std::exception&) {
                std::fprintf(stderr, "zelgara-sim: bad seed \"%s\"\n", v.c_str());
                return 2;
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "zelgara-sim: unknown option %s\n", a.c_str());
            return 2;
        } else script = a;
    }
    if (data.empty()) {
        // The same places the game looks in: $ZELGARA_DATA, the installed
        // share/zelgara, data/ beside the tool.
        char* base = SDL_GetBasePath();
        data = zelgara::FindDataFolder(base ? base : "./", std::getenv("ZELGARA_DATA"),
                                       zelgara::InstalledDataRelative());
        SDL_free(base);
    }
    if (data.back() != '/') data += '/';
    data = fs::absolute(data).string();
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!script.empty() && script != "-") {
        script = fs::absolute(script).string();
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "zelgara-sim: cannot read %s\n", script.c_str());
            return 2;
        }
        in = &file;
    }
    if (!home.empty()) {
        std::string error;
        if (!zelgara::EnterFolder(home, error)) {
            std::fprintf(stderr, "zelgara-sim: %s\n", error.c_str());
            return 2;
        }
    }
    zelgara::KeepRunningPastFileSizeLimit();

    int status = 0;
    {
        zelgara::sim::Simulator sim(data, seed);
        std::string line;
        int number = 0;
        while (std::getline(*in, line)) {
            ++number;
            try {
                sim.Run(line, stdout);
            } catch (const zelgara::sim::UsageError& e) {
                std::fprintf(stderr, "zelgara-sim: line %d: %s\n", number, e.what());
                status = 2;
                break;
            } catch (const zelgara::sim::ExpectationFailed& e) {
                std::fprintf(stderr, "zelgara-sim: line %d: %s\n", number, e.what());
                status = 1;
                break;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "zelgara-sim: line %d: %s\n", number, e.what());
                status = 1;
                break;
            }
            std::fflush(stdout);
        }
        // The window closes as at the end of a session: a game on the screen
        // is saved, and that save is checked like every other.
        if (status == 0) {
            try {
                sim.Finish();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "zelgara-sim: at the end: %s\n", e.what());
                status = 1;
            }
        }
    }
    SDL_Quit();
    return status;
}
