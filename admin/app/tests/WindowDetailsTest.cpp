// Details of the windows on the offscreen platform: texts across the widget
// boundary in code page 1252, windows made only when first restored, a
// field checked when the focus leaves it, Return and Escape, the double
// click on the background, the boxes of the shared user interface.

#include "WindowFixture.h"
#include "testsupport/Files.h"

#include <QMouseEvent>

namespace {

using namespace apptest;
using app::Command;
using editors::Kind;

class WindowDetails : public ::testing::Test, public WindowFixture {};

TEST_F(WindowDetails, TextsAreCodePage1252InTheModelsAndUnicodeInTheWidgets)
{
    trigger(Command::New);
    app::view::ChildWindow& layout = layoutWindow();
    type(layout, "txtName", "Roads");
    // Typed through an input method: QTest types ASCII only.
    QLineEdit* description = control<QLineEdit>(layout, "txtDescription");
    const QString typed = QString::fromUtf8("Caf\u00e9 \u20ac routes");
    description->setText(typed);
    emit description->textEdited(typed);
    EXPECT_EQ(doc.layout().description(), "Caf\xe9 \x80 routes") << "code page 1252 in the model";
    press(layout, "cmdOK");
    // And back: a model text shown in a widget.
    doc.layout().restore();
    doc.layout().setDescription("Stra\xdf"
                                "en");
    window.syncAll();
    EXPECT_EQ(control<QLineEdit>(layout, "txtDescription")->text(), QString::fromUtf8("Stra\u00dfen"));
}

TEST_F(WindowDetails, OpeningMakesNoWidgetsForMinimisedWindows)
{
    // Two maps of different sizes open into the same number of widgets.
    auto mapOf = [&](int views) {
        std::string text = "[PLX_MAPTYPE]\r\nname=Views\r\ndescription=Many views\r\n"
                           "[FEATURESET Marks]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire\r\n";
        for (int v = 0; v < views; ++v)
            text += "[FEATUREVIEW View" + std::to_string(v) + "]\r\nfeatureset=Marks\r\n";
        const std::string path = home / ("views" + std::to_string(views) + ".mdf");
        testsupport::writeFile(path, text);
        return path;
    };
    const std::string small = mapOf(5), large = mapOf(300);
    auto widgetsAfterOpening = [&](const std::string& path) {
        dialogs.answers = {path};
        trigger(Command::Open);
        QCoreApplication::processEvents(); // windows closed with the last map go
        return QApplication::allWidgets().size();
    };
    const auto few = widgetsAfterOpening(small);
    EXPECT_EQ(window.client().iconCount(), 7);
    const auto many = widgetsAfterOpening(large);
    EXPECT_EQ(window.client().iconCount(), 302);
    EXPECT_EQ(many, few) << "a minimised window is an icon, not widgets";
    EXPECT_EQ(children().viewCount(), 0);

    // The first restore makes the window.
    child(Kind::FeatureView, 150).iconRestore();
    EXPECT_EQ(children().viewCount(), 1);
    EXPECT_GT(QApplication::allWidgets().size(), many);
    EXPECT_EQ(child(Kind::FeatureView, 150).frame()->windowTitle(), "Feature View View149");
}

TEST_F(WindowDetails, LeavingTheDataSourceFieldChecksIt)
{
    trigger(Command::New);
    app::view::ChildWindow& source = child(Kind::DataSource, 1);
    choose(source, "cmbServer", "TALVEN Direct");
    type(source, "txtDbname", QString::fromStdString(home / "missing.ini"));
    EXPECT_TRUE(ui.boxes.empty()) << "typing alone checks nothing";
    QTest::keyClick(control<QLineEdit>(source, "txtDbname"), Qt::Key_Tab);
    EXPECT_EQ(ui.titledTexts(), (std::vector<std::string>{"ERROR: File does not exist."}));
}

TEST_F(WindowDetails, ReturnPressesOkAndEscapeCancel)
{
    trigger(Command::New);
    type(layoutWindow(), "txtName", "Roads");
    type(layoutWindow(), "txtDescription", "Road network");
    QTest::keyClick(control<QLineEdit>(layoutWindow(), "txtDescription"), Qt::Key_Return);
    EXPECT_GE(layoutWindow().iconPlace(), 0) << "accepted";

    trigger(Command::AddDisplayRule);
    app::view::ChildWindow& rule = child(Kind::DisplayRule, 2);
    type(rule, "txtName", "Roads");
    ui.answers = {common::Answer::Yes};
    QTest::keyClick(control<QLineEdit>(rule, "txtName"), Qt::Key_Escape);
    EXPECT_EQ(ui.titledTexts().back(), "Are you sure?: Remove this form and all associated data?")
        << "Cancel on a rule never accepted asks to remove it";
    EXPECT_FALSE(rule.frame()->isVisible());
    EXPECT_FALSE(doc.displayRule(2).live());
}

TEST_F(WindowDetails, ADoubleClickOnTheBackgroundNearItsCornerOpensTheFile)
{
    const std::string path = home / "map.mdf";
    testsupport::writeFile(path, "[PLX_MAPTYPE]\r\nname=Roads\r\ndescription=Road network\r\n");
    dialogs.answers = {path};
    trigger(Command::Open);
    QWidget* background = window.client().viewport();
    QTest::mouseMove(background, QPoint(200, 200));
    QTest::mouseDClick(background, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_TRUE(editorFiles.empty()) << "far from the corner";
    QTest::mouseMove(background, QPoint(10, 12));
    QTest::mouseDClick(background, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    EXPECT_EQ(editorFiles, (std::vector<std::string>{path}));
}

} // namespace
