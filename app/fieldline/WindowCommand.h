#pragma once
// `fieldline window`: the game in a desktop window, booted through the host as `play` is, on
// the wall clock (or a fixed step with --speed max), with the mouse as a finger and, with
// --autopilot, the autopilot playing while you watch. --frames and --screenshot-at make it a
// tool for tests: it stops after N frames and writes PNGs, with no display at all.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

namespace fl::app {

class WindowCommand {
public:
    static std::unique_ptr<WindowCommand> Add(CLI::App& app);
    bool parsed() const { return command_->parsed(); }
    int Run();

private:
    explicit WindowCommand(CLI::App& parent);

    CLI::App& parent_;
    CLI::App* command_ = nullptr;
    std::string dataDir_;
    bool fresh_ = false;
    uint64_t seed_ = 1;
    std::string device_ = "mid";
    std::string backend_;
    bool offline_ = false;
    std::string content_;
    std::string record_;
    std::string size_ = "1280x720";
    int64_t frames_ = 0;                    // 0: until the window closes
    std::vector<std::string> screenshots_;  // SECONDS FILE pairs, flattened
    std::vector<std::string> moments_;      // WHEN FILE pairs, flattened
    std::string flow_ = "main";
    bool autopilot_ = false;
    std::string speed_ = "realtime";
};

}  // namespace fl::app
