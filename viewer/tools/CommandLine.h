// The small command line the conversion programs share: options with one
// value, then the file names; and how a conversion's result is reported.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "viewer/Convert.h"

namespace viewertool {

class CommandLine {
public:
    CommandLine(int argc, char** argv, const char* usage) : usage_(usage)
    {
        for (int i = 1; i < argc; ++i) words_.emplace_back(argv[i]);
    }

    // Takes "--name VALUE" (or "--name=VALUE") wherever it stands.
    template <class T>
    void option(const std::string& name, T& value)
    {
        for (std::size_t i = 0; i < words_.size(); ++i) {
            std::string text;
            if (words_[i] == name && i + 1 < words_.size()) {
                text = words_[i + 1];
                words_.erase(words_.begin() + static_cast<long>(i),
                             words_.begin() + static_cast<long>(i) + 2);
            } else if (words_[i].rfind(name + "=", 0) == 0) {
                text = words_[i].substr(name.size() + 1);
                words_.erase(words_.begin() + static_cast<long>(i));
            } else {
                continue;
            }
            if (!parse(text, value)) bad_ = true;
            return;
        }
    }
    // True when exactly `count` file names are left and nothing was wrong.
    bool finish(std::size_t count)
    {
        for (const std::string& w : words_)
            if (w.size() > 1 && w[0] == '-') bad_ = true;
        return !bad_ && words_.size() == count;
    }
    const std::string& argument(std::size_t n) const { return words_.at(n); }
    int usage() const
    {
        std::fprintf(stderr, "usage: %s\n", usage_);
        return 2;
    }

private:
    static bool parse(const std::string& text, int& value)
    {
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        value = static_cast<int>(v);
        return !text.empty() && *end == '\0' && v > 0 && v < 1000000;
    }
    static bool parse(const std::string& text, double& value)
    {
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0' && value >= 0 && value < 1e6;
    }
    static bool parse(const std::string& text, std::string& value)
    {
        value = text;
        return !text.empty();
    }

    const char* usage_;
    std::vector<std::string> words_;
    bool bad_ = false;
};

// Prints the warnings and the error; the program's exit status.
inline int report(const char* program, const viewer::Conversion& c)
{
    for (const std::string& w : c.warnings) std::fprintf(stderr, "%s: warning: %s\n", program, w.c_str());
    if (!c.ok) {
        std::fprintf(stderr, "%s: %s\n", program, c.error.c_str());
        return 1;
    }
    return 0;
}

} // namespace viewertool
