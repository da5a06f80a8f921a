#pragma once
// Runs the runner in-process on a scene the test registers, in a data folder of its own, and
// reads back what a player's device would keep: the preferences store and the telemetry file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/fieldline/play/PlaySession.h"
#include "engine/storage/PreferencesStore.h"

namespace fl::app_test {

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
        // The process id keeps two test runs at once (two build trees, two checkouts) apart.
        folder =
            std::filesystem::temp_directory_path() / ("fieldline-app-test-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        options.dataDir = folder / "data";
        options.quiet = true;
        options.contentDir = FIELDLINE_CONTENT_DIR;
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(folder);
    }

    app::PlayResult Play(const app::SceneRegistrar& scenes) {
        app::PlaySession session(options, scenes);
        std::ostringstream out;
        app::PlayResult r = session.Run(out);
        lines = out.str();
        return r;
    }

    // The stored preferences of the data folder, as the next run would find them.
    std::unique_ptr<PreferencesStore> Stored() const { return PreferencesStore::Open(*options.dataDir); }

    // Design event ids of a telemetry file, in call order.
    static std::vector<std::string> DesignEvents(const std::string& telemetryFile) {
        std::vector<std::string> out;
        std::ifstream in(telemetryFile);
        std::string line;
        while (std::getline(in, line)) {
            const auto j = nlohmann::json::parse(line);
            if (j.at("service") == "GameAnalytics" && j.at("call") == "NewDesignEvent")
                out.push_back(j.at("args").at("eventName").get<std::string>());
        }
        return out;
    }

    static std::vector<std::string> Kinds(const app::PlayResult& r, bool withWaves = true) {
        std::vector<std::string> out;
        // The level's story: the adverts and the shop's "affordable" notes around it left out.
        for (const auto& e : r.events)
            if ((withWaves || e.kind != "wave") && e.kind != "advert" && e.kind != "affordable") out.push_back(e.kind);
        return out;
    }
    // The event of that kind, the n-th (0-based) of its kind.
    static const app::RunEvent* Nth(const app::PlayResult& r, const std::string& kind, int n) {
        for (const auto& e : r.events)
            if (e.kind == kind && n-- == 0) return &e;
        return nullptr;
    }

    std::filesystem::path folder;
    app::PlayOptions options;
    std::string lines;
};

}  // namespace fl::app_test
