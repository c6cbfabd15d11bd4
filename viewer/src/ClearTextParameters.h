// Parameters of one clear-text element (ISO/IEC 8632-4): the tokens between
// its keyword and its terminator.
#pragma once

#include <vector>

#include "Parameters.h"

namespace viewer::detail {

// Serves the same reading interface as the binary encoding from a list of tokens, taken one after
// the other. All numeric kinds go through number(), since written numbers have no precision to
// choose; enumerated() first tries the token as a keyword, giving its position in the list, and
// otherwise reads a number. A failure is remembered but does not move at_ to the end, so loops
// over the tokens have to test failed() as well as atEnd().
class ClearTextParameters : public ParameterSource {
public:
    // `tokens` must outlive the object.
    explicit ClearTextParameters(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool binary() const override { return false; }
    bool atEnd() const override { return at_ >= tokens_.size(); }
    bool failed() const override { return failed_; }

    double integer() override { return number(); }
    double index() override { return number(); }
    double enumerated(std::initializer_list<const char*> keywords) override;
    double real() override { return number(); }
    double scaleFactor() override { return number(); }
    double vdc() override { return number(); }
    double colourIndex() override { return number(); }
    double colourComponent() override { return number(); }
    std::string string() override;
    void record(std::vector<RecordEntry>& into) override;

private:
    const Token* take();
    double number();

    const std::vector<Token>& tokens_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace viewer::detail
