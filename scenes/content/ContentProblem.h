#pragma once
// One thing wrong in the designer data: the file, the JSON pointer into it and what was
// expected there. Loaders log each problem as they find it and go on with what is valid.
#include <string>
#include <string_view>
#include <vector>

namespace fl {

struct ContentProblem {
    std::string file;     // as the content root names it ("levels/chapter1/level01.json")
    std::string pointer;  // JSON pointer ("" for the whole document)
    std::string expected; // what was expected, or what is wrong

    // "file#/pointer: expected".
    std::string ToString() const;
    friend bool operator==(const ContentProblem&, const ContentProblem&) = default;
};

// Collects problems and logs each one as an error when it is added.
class ContentProblems {
public:
    void Add(std::string file, std::string pointer, std::string expected);
    void Append(const std::vector<ContentProblem>& more);  // already logged elsewhere

    const std::vector<ContentProblem>& list() const { return list_; }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

private:
    std::vector<ContentProblem> list_;
};

// A JSON pointer token for an object key ("~" and "/" escaped).
std::string PointerToken(std::string_view key);

}  // namespace fl
