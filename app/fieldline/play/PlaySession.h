#pragma once
// One headless run of the game: the host boots it the way the phone would (device profile,
// persistent data folder with its preferences store and data files, the services' backend and
// telemetry file, the scenes), and the session adds what a headless run needs: a contract
// handler that stops the run, the recording or replay, and the autopilot (or the recorded
// input) at the touch screen on the fixed 60 Hz clock until the asked number of levels has
// been played. What happens is reported by a RunObserver; nothing here calls the game.
//
// A level's run ends when its scene is left (for the menu, or reloaded for a retry); the
// autopilot starts the next one from the menu.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/fieldline/play/PlayOptions.h"
#include "app/fieldline/play/RunObserver.h"
#include "app/fieldline/play/RunReport.h"
#include "app/host/Host.h"
#include "scenes/content/ContentPaths.h"

namespace fl {
class World;
}

namespace fl::app {

enum ExitCode : int {
    kExitOk = 0,
    kExitSetup = 1,           // options, data folder, backend or recording files
    kExitContent = 2,         // content that leaves nothing to play
    kExitContract = 3,        // a programmer's contract was broken
    kExitCrash = 4,           // the game loop threw, or a level never ended
    kExitReplayMismatch = 5,  // a replay ended in another state than its recording
    kExitNotSaved = 6,        // the run completed but its progress could not be saved
};

struct PlayResult {
    int exitCode = kExitOk;
    std::string error;  // what went wrong, for people, when exitCode is not 0
    RunSummary summary;
    std::vector<RunEvent> events;
    std::vector<std::string> firstErrors;  // the game's first logged errors
    // Problems of the preferences store and the service backend files: shown whatever the
    // verbosity, since a run that loses progress must not look like one that kept it.
    std::vector<std::string> storageErrors;
};

class PlaySession {
public:
    PlaySession(PlayOptions options, SceneRegistrar registrar);

    // Plays; prints the live event lines (unless quiet or json) to `out`. The summary is left
    // to the caller (PrintResult).
    PlayResult Run(std::ostream& out);

    // The summary table, or the JSON document with --json.
    static void PrintResult(std::ostream& out, const PlayResult& result, const PlayOptions& options);

private:
    PlayOptions options_;
    SceneRegistrar registrar_;
};

}  // namespace fl::app
