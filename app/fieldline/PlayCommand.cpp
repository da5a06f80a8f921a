/*
 * Declares the options of the headless play subcommand, turns the parsed values into one
 * PlayOptions and runs a session with it. CLI11 writes into the command's members while parsing;
 * Run then calls Resolve, which adds the parent's options and translates the textual choices. Run
 * finds the content folder first, installs the crash handler and then starts the session, whose
 * exit code it returns. The report goes to standard output and the messages printed here to
 * standard error, so a JSON report is not mixed with them.
 */
#include "app/fieldline/PlayCommand.h"

#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <iostream>
#include <vector>

#include "app/fieldline/OptionChecks.h"
#include "app/fieldline/play/PlaySession.h"
#include "app/host/ContentLocator.h"
#include "app/host/DataDir.h"
#include "app/host/GameScenes.h"

namespace fl::app {

namespace {

constexpr const char* kFooter = R"(
The run starts at the first scene of the build list and plays on, on a fixed 60 Hz clock,
with the autopilot at the touch screen: it presses the fire button, slides the finger to bring
the crosshair onto an enemy, lifts it to fire, and taps the buttons of the level-complete and
fail screens; in the menu it taps Play on the chapter screen and, with --shop buy, upgrades and
equips in the gun shop first when it can afford to.

Progress (preferences, data files) lives in the data folder, so a second run continues where
the first stopped; --fresh plays from an empty folder made in the temporary directory (kept
afterwards, with the run's telemetry). Every call the game makes into a service is written to
telemetry/run-<time>.jsonl there, one JSON object per line: frame, time, service, call,
arguments and, for calls the SDK would not act on, why.

--record writes the seed, the device, the backend, the starting progress and every input
event; --replay plays such a file again from a fresh folder and checks that the run ends in
the same world state and stored preferences (both hashes end the report).

Exit status: 0 the run completed; 1 bad options or files; 2 content that leaves nothing to
play; 3 a broken contract (assert); 4 the game loop crashed or a level never ended; 5 a
replay that did not reproduce its recording; 6 the run completed but its progress could not be
saved (the preferences store could not be opened or written). Problems with the store and the
backend files always reach standard error and the JSON report ("storageErrors"), whatever
--quiet says. A data folder is used by one process at a time: a second run on it is refused
with status 1, naming the process that holds it.)";

void OnFatalSignal(int signal) {
    // Only async-signal-safe calls here.
    const char* prefix = "fieldline: the game loop crashed (signal ";
    char number[8];
    int n = 0;
    // Digits come out lowest first: 15 is stored as 5, 1 and written from the end as 15. Stopping
    // at seven digits keeps n inside the eight-byte buffer.
    for (int s = signal; s > 0 && n < 7; s /= 10) number[n++] = static_cast<char>('0' + s % 10);
    ssize_t ignored = write(STDERR_FILENO, prefix, std::strlen(prefix));
    while (n > 0) ignored = write(STDERR_FILENO, &number[--n], 1);
    ignored = write(STDERR_FILENO, ")\n", 2);
    (void)ignored;
    // _exit skips static destructors and atexit handlers, which could fault again or hang on the
    // state the crash left.
    _exit(kExitCrash);
}

// A stack overflow leaves no stack to run the handler on: it gets one of its own.
void InstallCrashHandler() {
    // Static, because the memory stays in use as a signal stack after the function returns.
    // SIGSTKSZ need not be a compile-time constant, hence a vector sized at run time, with 64 KiB
    // as the floor.
    static std::vector<char> stack(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    // An alternate stack belongs to the thread that registers it, so this covers an overflow on
    // the calling thread, not on others.
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    // SA_ONSTACK moves the handler to the alternate stack; without it the registration above has
    // no effect. SA_RESETHAND restores the default action on entry, so the handler runs at most
    // once for each signal.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &action, nullptr);
}

}  // namespace

// The constructor is private, out of reach of make_unique, hence the plain new. The object must
// stay at one address and outlive parsing, as CLI11 holds references to its members.
std::unique_ptr<PlayCommand> PlayCommand::Add(CLI::App& app) {
    return std::unique_ptr<PlayCommand>(new PlayCommand(app));
}

// Options that CLI11 can fill as they are bind to options_ directly; named choices and optional
// paths bind to strings that Resolve translates. capture_default_str takes the help's default from
// the member's value at this moment, so the member initialisers are the defaults.
PlayCommand::PlayCommand(CLI::App& parent) : parent_(parent) {
    command_ = parent.add_subcommand("play", "Play the game headless with the autopilot and print the run's report");
    command_->footer(kFooter);
    auto& o = options_;
    command_->add_option("--levels", o.levels, "Levels to play (a lost level counts; the autopilot retries it)")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    command_->add_option("--seed", o.seed, "Seed of the run's random numbers")
        ->check(UnsignedNumber())
        ->capture_default_str();
    // Kept so that --fresh and --replay can exclude it. Refusing an empty value matters because
    // Resolve takes an empty string to mean that the option was not given.
    auto* dataDir = command_
                        ->add_option("--data-dir", dataDir_,
                                     "Data folder (default " + DefaultDataDir().string() + "; created when missing)")
                        ->check(NonEmpty());
    command_->add_flag("--fresh", o.fresh, "Play from an empty data folder in the temporary directory")
        ->excludes(dataDir);
    command_->add_option("--device", o.device, "Device profile: low, mid, high, or a JSON file of explicit values")
        ->capture_default_str();
    command_->add_option("--backend", backend_, "Service backend file merged over content/backend/services.json")
        ->check(NonEmpty() & CLI::ExistingFile);
    command_->add_flag("--offline", o.offline, "No internet: every service fetch fails");
    command_->add_option("--speed", speed_, "max (as fast as it runs) or realtime (paced to the wall clock)")
        ->check(CLI::IsMember({"max", "realtime"}))
        ->capture_default_str();
    auto* record = command_->add_option("--record", record_, "Write the run's recording to this file");
    command_->add_option("--replay", replay_, "Play a recording again (in a fresh folder) and compare its end state")
        ->check(CLI::ExistingFile)
        ->excludes(record)
        ->excludes(dataDir);
    command_->add_flag("--quiet", o.quiet, "Print only the summary (no event lines, no game log)");
    command_->add_flag("--json", o.json, "Print the report as one JSON document on stdout");
    command_->add_option("--skill", skill_, "Autopilot skill: default (wins the levels) or low (slow and shaky)")
        ->check(CLI::IsMember({"default", "low"}))
        ->capture_default_str();
    command_->add_option("--aim", aim_, "Where the autopilot aims: chest, head or mixed (chest and head in turn)")
        ->check(CLI::IsMember({"chest", "head", "mixed"}))
        ->capture_default_str();
    command_
        ->add_option("--shop", shop_,
                     "In the menu: buy (equip the best gun owned, upgrade for coins when affordable) or never")
        ->check(CLI::IsMember({"buy", "never"}))
        ->capture_default_str();
    command_
        ->add_option("--ads", ads_,
                     "Autopilot's adverts: watch (rewarded to the end), skip (closed early) or mixed (by the seed)")
        ->check(CLI::IsMember({"watch", "skip", "mixed"}))
        ->capture_default_str();
    command_
        ->add_option("--content", content_,
                     std::string("Content folder (default: $") + kContentEnvironment +
                         ", else the one installed beside the binary)")
        ->check(CLI::ExistingDirectory);
    command_->add_option("--flow", flow_, "Gameplay flow: main (the mission director) or sniper (the sniper scene)")
        ->check(CLI::IsMember({"main", "sniper"}))
        ->capture_default_str();
    command_->add_option("--max-level-seconds", o.maxLevelSeconds, "Stop with an error when a level runs longer")
        ->check(FinitePositive())
        ->capture_default_str();
}

// Works on a copy, so options() keeps giving the values before this merge. An option given after
// play wins over the same one before it: --seed 7 play --seed 9 runs with 9, --seed 7 play with 7.
PlayOptions PlayCommand::Resolve() const {
    PlayOptions o = options_;
    o.keepEvents = o.json;
    // count() is 0 for a value that is only a default, which a comparison of values could not
    // tell. get_option throws for an unknown name, so the parent must have registered the three
    // options read from it here.
    auto given = [&](const CLI::App& app, const char* name) { return app.get_option(name)->count() > 0; };
    if (!given(*command_, "--seed") && given(parent_, "--seed")) o.seed = parent_.get_option("--seed")->as<uint64_t>();
    if (!given(*command_, "--device") && given(parent_, "--device"))
        o.device = parent_.get_option("--device")->as<std::string>();
    if (!dataDir_.empty())
        o.dataDir = dataDir_;
    else if (given(parent_, "--data-dir"))
        o.dataDir = parent_.get_option("--data-dir")->as<std::string>();
    if (!backend_.empty()) o.backend = backend_;
    if (!record_.empty()) o.record = record_;
    if (!replay_.empty()) o.replay = replay_;
    // The option's check has already limited the text to two names, so one comparison is enough;
    // the same holds for the flow and the shop.
    o.speed = speed_ == "realtime" ? RunSpeed::Realtime : RunSpeed::Max;
    o.flow = flow_ == "sniper" ? PlayFlow::Sniper : PlayFlow::Main;
    if (auto skill = AutopilotSkill::Named(skill_)) o.skill = *skill;
    // Applied after the skill, since assigning a named skill replaces the whole struct, its aim
    // included.
    if (auto aim = AutopilotSkill::AimNamed(aim_)) o.skill.aim = *aim;
    o.shop = shop_ == "never" ? ShopPolicy::Never : ShopPolicy::Buy;
    if (auto ads = ParseAdPolicy(ads_)) o.ads = *ads;
    return o;
}

int PlayCommand::Run() {
    PlayOptions o = Resolve();
    std::string error;
    // An empty string means no --content, and is passed as nullopt so that the search goes on to
    // its other places.
    auto content = FindContent(
        ProcessContentSearch(content_.empty() ? std::nullopt : std::optional<std::filesystem::path>(content_)), error);
    if (!content) {
        std::cerr << "fieldline play: " << error << "\n";
        return kExitSetup;
    }
    o.contentDir = *content;
    InstallCrashHandler();
    PlaySession session(o, RegisterGameScenes);
    const PlayResult result = session.Run(std::cout);
    PlaySession::PrintResult(std::cout, result, o);
    // The log already said these unless --quiet silenced it; lost progress is never silent.
    if (o.quiet)
        for (const std::string& line : result.storageErrors) std::cerr << "fieldline play: " << line << "\n";
    if (result.exitCode != kExitOk) {
        std::cerr << "fieldline play: " << result.error << "\n";
        for (const std::string& line : result.firstErrors) std::cerr << "  game error: " << line << "\n";
    }
    return result.exitCode;
}

}  // namespace fl::app
