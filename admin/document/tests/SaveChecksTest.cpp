// CheckBeforeSave: windows still open, the lower and the upper threshold limits.

#include <gtest/gtest.h>

#include "AdminFixture.h"
#include "document/SaveChecks.h"

namespace {

using namespace admintest;
using namespace editors;
using common::Answer;

// Compared as a whole, so the two blanks before the first line break count too.
const std::string kLower = "You have no lower threshold limit of zero.  \n"
                           "Map display errors may occur at very small scales.\n\nContinue SAVE?";
std::string Upper(const std::string& max)
{
    return "Your largest threshold '" + max +
           "' may not be large enough.\nYou may want to remove this upper limit by leaving this value blank."
           "\n\nContinue SAVE?";
}

class SaveChecks : public ::testing::Test, public DocumentFixture {
protected:
    void SetUp() override { openMap(); }
};

TEST_F(SaveChecks, TheThresholdLimits)
{
    // Low starts at 0, which satisfies the lower check, and High has the largest maximum, so the
    // one question names 5000 and not 1000.
    threshold("Low", "0", "1000");
    threshold("High", "1000", "5000");
    ui.answers = {Answer::Yes}; // No is the button Enter presses
    EXPECT_TRUE(document::CheckBeforeSave(doc));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{Upper("5000")}));
    EXPECT_EQ(ui.boxes[0].request.defaultButton, 1) << "No preselected";

    // The box of the first call has to go, since the next expectation is that no box was shown at
    // all.
    ui.boxes.clear();
    threshold("Open", "100", "");
    EXPECT_TRUE(document::CheckBeforeSave(doc));
    EXPECT_TRUE(ui.boxes.empty()) << "a blank maximum: no upper limit";

    ui.answers = {Answer::Yes};
    // An accepted threshold is restored before it is edited again. With Low now at 5 the minimums
    // are 5, 1000 and 100, none of them zero, while Open's blank maximum still keeps the upper
    // question away.
    doc.threshold(1).restore();
    doc.threshold(1).setMinimum("5");
    ASSERT_TRUE(doc.threshold(1).ok());
    EXPECT_TRUE(document::CheckBeforeSave(doc));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{kLower}));
}

TEST_F(SaveChecks, NoEditsTheThresholdInQuestion)
{
    threshold("Low", "0", "1000");
    threshold("High", "0", "5000");
    // No refuses the save over the upper limit, and Yes then takes up the offer to edit.
    ui.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(document::CheckBeforeSave(doc));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].request.text, "Edit this threshold now?");
    EXPECT_EQ(ui.boxes[1].request.icon, common::MessageIcon::None);
    EXPECT_EQ(ui.boxes[1].request.title, "Plenvia Web Map Administrator");
    // High, in slot 2, holds the largest maximum, so its window is brought up with the focus on
    // the maximum field. Low stays minimized.
    EXPECT_EQ(doc.threshold(2).windowState(), WindowState::Normal);
    EXPECT_EQ(doc.threshold(2).takeFocusRequest(), "txtMax");
    EXPECT_EQ(doc.threshold(1).windowState(), WindowState::Minimized);
}

TEST_F(SaveChecks, NoThresholdAtAll)
{
    ui.answers = {Answer::No};
    EXPECT_FALSE(document::CheckBeforeSave(doc));
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{kLower})) << "nothing to edit then";
}

TEST_F(SaveChecks, AWindowLeftOpenSkipsTheThresholdChecks)
{
    // Never accepted, so its window counts as open. The document has no threshold either, yet only
    // one box appears: the lower limit question is not reached.
    auto& rule = static_cast<frmDisplayRule&>(doc.add(Kind::DisplayRule));
    rule.setName("Pending");
    ui.answers = {Answer::Yes};
    EXPECT_TRUE(document::CheckBeforeSave(doc));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].request.text, "Before saving, you should OK/Cancel all Web Map sub-forms\n"
                                        "to guarantee data integrity.\n\nContinue SAVE?");
    EXPECT_EQ(ui.boxes[0].request.defaultButton, 1);
    ui.answers = {Answer::No};
    EXPECT_FALSE(document::CheckBeforeSave(doc));
}

} // namespace
