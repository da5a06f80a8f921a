/*
 * Prints the problems and warnings of a content folder and turns the presence of problems into an
 * exit status, with the log's console output off while the check runs.
 */
#include "app/fieldline/ValidateCommand.h"

#include "engine/core/Log.h"
#include "scenes/content/ValidateContent.h"

namespace fl::app {

int RunValidate(const std::filesystem::path& contentDir, std::ostream& out) {
    // Each problem is printed once, here, rather than also as a log line.
    Log::SetConsoleEnabled(false);
    const std::vector<ContentProblem> problems = ValidateContent(ContentPaths::At(contentDir));
    Log::SetConsoleEnabled(true);
    for (const ContentProblem& p : problems) out << p.ToString() << "\n";
    // Warnings are printed but do not count: a folder with two warnings and no problems still
    // gives 0.
    for (const ContentProblem& w : ContentWarnings(ContentPaths::At(contentDir)))
        out << "warning: " << w.ToString() << "\n";
    if (problems.empty()) {
        out << "content " << contentDir.string() << ": no problems\n";
        return 0;
    }
    out << "content " << contentDir.string() << ": " << problems.size() << " problem(s)\n";
    return 1;
}

}  // namespace fl::app
