// A window session on the wall clock, with a mouse drag put through SDL's own event queue,
// replays headless to the same end state: each frame's step and the finger's touches are all
// a replay needs, and the drag turned the view on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/desktop/MouseFinger.h"
#include "app/fieldline/WindowCommand.h"
#include "app/fieldline/play/PlaySession.h"
#include "app/fieldline/play/Recording.h"
#include "app/host/GameScenes.h"
#include "app/host/WindowFrontEnd.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/draw/DesignInspector.h"
#include "engine/draw/DrawList.h"
#include "engine/ui/RectTransform.h"

// Mesa's llvmpipe leaks from the modules it unloads; nothing of ours to find there.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace fl::app {
namespace {

// The real window with a hand on it: everything goes to the real one; a hand overrides
// PollEvents to act before the window reads its events.
class HandOnWindow : public WindowFrontEnd {
public:
    explicit HandOnWindow(std::unique_ptr<WindowFrontEnd> inner) : inner_(std::move(inner)) {}
    bool Open(int width, int height, std::string& error) override { return inner_->Open(width, height, error); }
    bool PollEvents() override { return inner_->PollEvents(); }
    void BeforeFrame() override { inner_->BeforeFrame(); }
    void Draw(const World& world) override { inner_->Draw(world); }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override {
        return inner_->Screenshot(file, error);
    }
    void Present() override { inner_->Present(); }

private:
    std::unique_ptr<WindowFrontEnd> inner_;
};

// A fresh folder of the test's own under the temporary folder.
std::filesystem::path ScratchFolder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs `fieldline window ARGS...` with the options the window takes from its parent command,
// as main() declares them.
int RunWindow(const std::vector<std::string>& args) {
    CLI::App app;
    uint64_t seed = 1;
    std::string device, dataDir;
    app.add_option("--seed", seed);
    app.add_option("--device", device);
    app.add_option("--data-dir", dataDir);
    auto command = WindowCommand::Add(app);
    std::vector<const char*> argv{"fieldline", "window"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
    return command->Run();
}

// The real window, with a hand on the mouse: from `pressFrame` it presses on the fire button,
// drags left across the screen and lets go, all as SDL events the window reads itself.
class DraggingWindow final : public HandOnWindow {
public:
    // What the hand saw; kept by the test, since the window goes with the session.
    struct Seen {
        std::optional<Vector3> before, after;
        bool pressedOnButton = false;
    };
    DraggingWindow(std::unique_ptr<WindowFrontEnd> inner, World& world, int64_t pressFrame, Seen& seen)
        : HandOnWindow(std::move(inner)), world_(world), pressFrame_(pressFrame), seen_(seen) {}

    bool PollEvents() override {
        const int64_t step = world_.frame() - pressFrame_;
        // The view just before the press, and at the end of the drag before the release.
        if (step == 0) seen_.before = ViewForward();
        if (step == kDragFrames + 1) seen_.after = ViewForward();
        if (step >= 0 && step <= kDragFrames + 1) Push(step);
        return HandOnWindow::PollEvents();
    }

    static constexpr int64_t kDragFrames = 40;

private:
    // Where the view the window draws is looking.
    Vector3 ViewForward() const {
        DrawList list;
        BuildDrawList(world_, list);
        return list.view.valid ? list.view.rotation * Vector3::forward : Vector3(0, 0, 0);
    }

    void Push(int64_t step) {
        if (step == 0) {
            GameObject* fire = world_.Find("Fire Button");
            auto* rect = fire ? dynamic_cast<RectTransform*>(&fire->transform()) : nullptr;
            if (!rect) return;
            int w = 0, h = 0;
            window_ = SDL_GL_GetCurrentWindow();
            SDL_GetWindowSize(window_, &w, &h);
            const Rect r = rect->ScreenRect();
            const DeviceViewport viewport{{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                                          {static_cast<float>(w), static_cast<float>(h)}};
            start_ = viewport.ToWindow(r.center());
            seen_.pressedOnButton = true;
        }
        if (!seen_.pressedOnButton) return;
        SDL_Event e{};
        const float dx = -2.5f * static_cast<float>(std::min(step, kDragFrames));
        const int x = static_cast<int>(start_.x + dx), y = static_cast<int>(start_.y - dx * 0.3f);
        if (step == 0 || step == kDragFrames + 1) {
            e.type = step == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = step == 0 ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        } else {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(window_);
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        }
        SDL_PushEvent(&e);
    }

    World& world_;
    int64_t pressFrame_;
    Vector2 start_;
    SDL_Window* window_ = nullptr;
    Seen& seen_;
};

TEST(WindowSession, AWallClockSessionWithADragReplaysHeadlessToTheSameEndState) {
    const char* source = std::getenv("FIELDLINE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto folder = ScratchFolder("fieldline-window-drag");
    const std::string recording = (folder / "drag.rec").string();

    const WindowFactory real = GetWindowFactory();
    ASSERT_TRUE(real) << "the desktop front end registers its window";
    DraggingWindow::Seen hand;
    SetWindowFactory([&](World& world) -> std::unique_ptr<WindowFrontEnd> {
        // The gameplay scene opens after the 5 s splash (frame 302), the menu's 6.35 s opening after it (frame 684);
        // the press comes 2.5 s in.
        return std::make_unique<DraggingWindow>(real(world), world, 833, hand);
    });
    const std::string content = std::string(source) + "/content", data = (folder / "data").string();
    // The default speed: each frame steps by the time the wall clock says it took.
    const int code = RunWindow(
        {"--data-dir", data, "--content", content, "--size", "320x180", "--frames", "922", "--record", recording});
    SetWindowFactory(real);
    ASSERT_EQ(code, kExitOk);
    EXPECT_TRUE(hand.pressedOnButton) << "the fire button is on screen";

    std::string error;
    const auto recorded = Recording::Read(recording, error);
    ASSERT_TRUE(recorded) << error;
    ASSERT_EQ(recorded->steps.size(), 922u) << "one step a frame";
    bool uneven = false;
    for (double s : recorded->steps) uneven |= s != recorded->steps.front();
    EXPECT_TRUE(uneven) << "wall-clock frames are never all the same length";
    int touches = 0;
    for (const InputEvent& e : recorded->events) touches += e.kind == InputEventKind::TouchDown;
    EXPECT_EQ(touches, 1) << "one press, one finger";
    ASSERT_TRUE(hand.before && hand.after);
    EXPECT_LT(Vector3::Dot(*hand.before, *hand.after), 0.9999f) << "the drag turned the view";

    PlayOptions replay;
    replay.replay = recording;
    replay.quiet = true;
    replay.contentDir = content;
    PlaySession session(replay, RegisterGameScenes);
    std::ostringstream out;
    const PlayResult result = session.Run(out);
    std::filesystem::remove_all(result.summary.dataFolder);
    EXPECT_EQ(result.exitCode, kExitOk) << result.error;
    EXPECT_EQ(result.summary.replayVerdict, "the same end state as the recording");
    EXPECT_EQ(result.summary.frames, 922);
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

// A hand in the inspector: at frame 692 (after the splash and the menu's opening) it raises the first player's health,
// as a developer would with the F4 panel.
class EditingWindow final : public HandOnWindow {
public:
    EditingWindow(std::unique_ptr<WindowFrontEnd> inner, World& world, bool& edited)
        : HandOnWindow(std::move(inner)), world_(world), edited_(edited) {}
    bool PollEvents() override {
        if (world_.frame() == 692)
            if (GameObject* player = world_.Find("player1"))
                for (InspectedRecord& r : world_.GetSystem<DesignInspector>().RecordsOf(*player))
                    for (InspectedField& f : r.fields)
                        if (f.key == "health" && !edited_) edited_ = f.set(0, 500);
        return HandOnWindow::PollEvents();
    }

private:
    World& world_;
    bool& edited_;
};

// A session changed by hand does not follow from its input: its recording claims no end state,
// so no replay can report it reproduced (or failed to).
TEST(WindowSession, ASessionEditedInTheInspectorRecordsNoEndState) {
    const char* source = std::getenv("FIELDLINE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto folder = ScratchFolder("fieldline-window-edit");
    const std::string recording = (folder / "edit.rec").string();
    const WindowFactory real = GetWindowFactory();
    bool edited = false;
    SetWindowFactory([&](World& world) -> std::unique_ptr<WindowFrontEnd> {
        return std::make_unique<EditingWindow>(real(world), world, edited);
    });
    const std::string content = std::string(source) + "/content", data = (folder / "data").string();
    const int code = RunWindow({"--data-dir", data, "--content", content, "--size", "320x180", "--speed", "max",
                                "--frames", "712", "--record", recording});
    SetWindowFactory(real);
    ASSERT_EQ(code, kExitOk);
    ASSERT_TRUE(edited) << "the player's health is in the inspector and 500 is within its range";

    std::string error;
    const auto recorded = Recording::Read(recording, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_FALSE(recorded->endFrame.has_value());
    EXPECT_EQ(recorded->steps.size(), 712u) << "the steps up to the end are still there";
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace fl::app
