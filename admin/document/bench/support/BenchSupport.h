// What the administrator's benchmarks share: a console that swallows every
// box, wall and resident-memory readings, and the large map definition the
// document's and the main window's benchmarks both open.
#pragma once

#include "common/UserInterface.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace benchsupport {

// A console for a benchmark, which should raise no box: it counts the boxes,
// prints the first to stderr and gives every one the same answer.
class QuietUi : public common::UserInterface {
public:
    explicit QuietUi(common::Answer answer = common::Answer::Yes) : answer_(answer) {}
    int boxes = 0;
    common::Answer messageBox(const common::MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    void beep() override {}
    void setWaitPointer(bool) override {}

private:
    common::Answer answer_;
};

// Seconds of wall time since `start`.
double Seconds(std::chrono::steady_clock::time_point start);

// Peak resident memory of this process so far, in MiB.
double PeakRssMiB();

// A TALVEN project in `folder`: a configuration whose search path holds a
// 50-feature catalogue (features 101 to 150), and the sample seed file.
struct TalvenProject {
    std::string config, seed;
};
TalvenProject WriteTalvenProject(const std::filesystem::path& folder);

// The map definition text of `total` definitions over `project` in the
// proportions of a large map: per 20 definitions 1 rule, 0.2 data sources,
// 5 feature sets, 6 views, 0.8 thresholds, 6 display sets, 1 autoscale rule.
std::string LargeMapMdf(int total, const TalvenProject& project);

} // namespace benchsupport
