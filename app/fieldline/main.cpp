// fieldline: the game's headless runner.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/host/ContentLocator.h"
#include "app/host/DataDir.h"
#include "app/host/DataFolderLock.h"
#include "app/fieldline/ValidateCommand.h"
#include "app/fieldline/PlayCommand.h"
#include "app/fieldline/OptionChecks.h"
#include "app/fieldline/WindowCommand.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Log.h"

// Options and subcommands are all declared before parsing, and then the one subcommand that was
// parsed decides the exit code. Play and window run through their own objects; info and validate
// are handled here.
int main(int argc, char** argv) {
    CLI::App app{"Fieldline: a third-person cover shooter for phones, run headless.\n"
                 "`fieldline play` plays levels with the autopilot; `fieldline validate` checks the content."};
    app.set_version_flag("--version", std::string("fieldline ") + FIELDLINE_VERSION);

    // The parser writes straight into these variables, so they must outlive the parse. Their
    // starting values are also the defaults the help text prints.
    std::string dataDir = fl::app::DefaultDataDir().string();
    uint64_t seed = 1;
    std::string device = "mid";
    app.add_option("--data-dir", dataDir, "Folder for preferences, saved records and telemetry (created when missing)")
        ->check(fl::app::NonEmpty())
        ->capture_default_str();
    app.add_option("--seed", seed, "Seed of the run's random numbers")->check(fl::app::UnsignedNumber())->capture_default_str();
    app.add_option("--device", device, "Device profile: low, mid, high, or a JSON file of explicit values")
        ->capture_default_str();

    auto* info = app.add_subcommand("info", "Print the resolved data folder and device profile");
    std::string contentDir;
    auto* validate = app.add_subcommand("validate", "Check every content file; print each problem with file and JSON pointer");
    validate->add_option("--content", contentDir,
                         std::string("The content folder to check (default: $") + fl::app::kContentEnvironment +
                             ", else the one installed beside the binary)");
    auto play = fl::app::PlayCommand::Add(app);
    auto window = fl::app::WindowCommand::Add(app);
    // A value here ends the process with that exit code, so the parsed() tests below run only when
    // parsing leaves something to do.
    if (auto code = fl::app::ParseCommandLine(app, argc, argv)) return *code;
    if (play->parsed()) return play->Run();
    if (window->parsed()) return window->Run();

    if (info->parsed()) {
        // Each step reports its failure through this one string and stops the command. Printing
        // waits until the folder, lock and profile are all there, so standard output never holds
        // half a report.
        std::string error;
        auto dir = fl::app::PrepareDataDir(dataDir, error);
        if (!dir) {
            std::cerr << "fieldline: " << error << "\n";
            return EXIT_FAILURE;
        }
        // What info reports must not be changing under another run.
        const auto lock = fl::app::DataFolderLock::Acquire(*dir, error);
        // The lock object lives until this branch returns, which covers the printing too.
        if (!lock) {
            std::cerr << "fieldline: " << error << "\n";
            return EXIT_FAILURE;
        }
        const auto loaded = fl::DeviceProfile::Load(device, error);
        if (!loaded) {
            std::cerr << "fieldline: " << error << "\n";
            return EXIT_FAILURE;
        }
        const fl::DeviceProfile& profile = *loaded;
        std::cout << "data folder: " << dir->string() << "\n"
                  << "seed: " << seed << "\n"
                  << "device: " << profile.name << " (" << profile.screenWidth << "x" << profile.screenHeight << ", "
                  << profile.systemMemoryMB << " MB)\n";
        return EXIT_SUCCESS;
    }
    if (validate->parsed()) {
        std::string error;
        // Leaving out --content keeps contentDir empty, and that is passed on as nullopt rather
        // than as an empty path, so the search can tell "not given" from a folder.
        auto content = fl::app::FindContent(
            fl::app::ProcessContentSearch(contentDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(contentDir)),
            error);
        if (!content) {
            std::cerr << "fieldline validate: " << error << "\n";
            return EXIT_FAILURE;
        }
        // The result is reduced to success or failure instead of being returned as it is: POSIX
        // keeps only the low eight bits of an exit status, so 256 would read as 0.
        return fl::app::RunValidate(*content, std::cout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    // Reached when no subcommand was given: the help goes to standard output and the run counts as
    // a success.
    std::cout << app.help();
    return EXIT_SUCCESS;
}
