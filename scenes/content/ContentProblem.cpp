/*
 * Keeps content problems in order of arrival: a single one is logged as it is stored, while a
 * batch from another list is stored silently.
 */
#include "scenes/content/ContentProblem.h"
#include "engine/core/JsonPointer.h"

#include "engine/core/Log.h"

namespace fl {

std::string ContentProblem::ToString() const { return file + "#" + pointer + ": " + expected; }

void ContentProblems::Add(std::string file, std::string pointer, std::string expected) {
    ContentProblem p{std::move(file), std::move(pointer), std::move(expected)};
    // Logged first, because the move below empties p's strings.
    Log::Error(p.ToString());
    list_.push_back(std::move(p));
}

void ContentProblems::Append(const std::vector<ContentProblem>& more) {
    list_.insert(list_.end(), more.begin(), more.end());
}

std::string PointerToken(std::string_view key) { return JsonPointerToken(key); }

}  // namespace fl
