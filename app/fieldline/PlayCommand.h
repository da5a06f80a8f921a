#pragma once
// `fieldline play`: runs the game headless with the autopilot at the touch screen and prints
// the run's report. Its options are gathered here; main.cpp only registers it.
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "app/fieldline/play/PlayOptions.h"

namespace fl::app {

class PlayCommand {
public:
    // Adds the subcommand to `app`. The runner's own --data-dir, --seed and --device, given
    // before `play`, count as if given after it.
    static std::unique_ptr<PlayCommand> Add(CLI::App& app);

    bool parsed() const { return command_->parsed(); }
    // Plays and returns the process's exit code.
    int Run();

    const PlayOptions& options() const { return options_; }

private:
    explicit PlayCommand(CLI::App& parent);
    // The options after parsing, with the runner's own where play was given none.
    PlayOptions Resolve() const;

    CLI::App& parent_;
    CLI::App* command_ = nullptr;
    PlayOptions options_;
    std::string dataDir_;
    std::string backend_;
    std::string record_;
    std::string replay_;
    std::string speed_ = "max";
    std::string flow_ = "main";
    std::string skill_ = "default";
    std::string aim_ = "chest";
    std::string shop_ = "buy";
    std::string ads_ = "watch";
    std::string content_;
};

}  // namespace fl::app
