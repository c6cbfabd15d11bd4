// Parameters of one binary element (ISO/IEC 8632-3), its partitions already
// joined, read at the precisions the metafile sets.
#pragma once

#include <cstdint>
#include <string_view>

#include "Parameters.h"

namespace viewer::detail {

// Hands out the values of one element in the order they are asked for, each read moving at_
// forward by the width that the decode state gives for its kind. The virtual readers are thin:
// they choose a width or real format and leave the work to signedInt(), unsignedInt() and
// realOf(), which go through need() before touching the bytes. A read that fails returns zero or
// an empty value, so a caller may read a run of parameters and test failed() once afterwards.
class BinaryParameters : public ParameterSource {
public:
    // `bytes` and `state` must outlive the object.
    BinaryParameters(std::string_view bytes, const DecodeState& state) : bytes_(bytes), state_(state) {}

    bool binary() const override { return true; }
    bool atEnd() const override { return at_ >= bytes_.size(); }
    bool failed() const override { return failed_; }

    double integer() override { return static_cast<double>(signedInt(state_.integerBytes)); }
    double index() override { return static_cast<double>(signedInt(state_.indexBytes)); }
    // The keywords serve the clear-text encoding; here the value is a two-byte number whatever
    // precisions are set.
    double enumerated(std::initializer_list<const char*>) override
    {
        return static_cast<double>(signedInt(2));
    }
    double real() override { return realOf(state_.realFormat); }
    // Takes only the width from the real format: the 64-bit formats 1 and 3 lead to a 64-bit
    // floating value, the others to a 32-bit one, even where ordinary reals are fixed point.
    double scaleFactor() override { return realOf(state_.realFormat == 1 || state_.realFormat == 3 ? 3 : 2); }
    double vdc() override
    {
        return state_.vdcReal ? realOf(state_.vdcRealFormat)
                              : static_cast<double>(signedInt(state_.vdcIntegerBytes));
    }
    double colourIndex() override { return static_cast<double>(unsignedInt(state_.colourIndexBytes)); }
    double colourComponent() override { return static_cast<double>(unsignedInt(state_.colourBytes)); }
    std::string string() override;
    void record(std::vector<RecordEntry>& into) override;

private:
    bool need(std::size_t n);
    std::int64_t signedInt(int bytes);
    std::uint64_t unsignedInt(int bytes);
    double realOf(int format);
    void entries(std::string_view bytes, std::vector<RecordEntry>& into, int depth);

    std::string_view bytes_;
    const DecodeState& state_;
    // Index of the next unread byte.
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace viewer::detail
