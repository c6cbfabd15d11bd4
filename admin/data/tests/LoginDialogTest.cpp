// The Qt login box under the offscreen platform: what it shows of a request
// and what it answers.

#include "data/view/frmLogin.h"
#include "testsupport/QtApplication.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

using data::view::frmLogin;

// The application, with Qt's runtime folder in a private folder of the test
// rather than one Qt would make in /tmp.
void Application()
{
    // Static, so that the folder is made once at the first call and outlives the single tests, as
    // the Qt application does.
    static testsupport::TempDir runtime{"login-runtime"};
    // Has to come before qtApplication(), so that the variable is in place when Qt looks for its
    // runtime folder. The 1 replaces a value already set.
    setenv("XDG_RUNTIME_DIR", runtime.str().c_str(), 1);
    testsupport::qtApplication();
}

TEST(frmLogin, DataSourceListUserIdAndMaskedPassword)
{
    Application();
    // The literals are split after \xDF because a hex escape takes every hex digit that follows:
    // the e would be read as part of the number.
    frmLogin dialog({"Select Data Source",
                     {"millbrook", "Stra\xDF"
                                   "e"},
                     "Stra\xDF"
                     "e",
                     "reader"});
    EXPECT_EQ(dialog.windowTitle(), "Select Data Source");
    auto* sources = dialog.findChild<QComboBox*>("cmbDataSource");
    auto* user = dialog.findChild<QLineEdit*>("txtUserId");
    auto* password = dialog.findChild<QLineEdit*>("txtPassword");
    // findChild gives null for an unknown name, and the pointers are used right below.
    ASSERT_TRUE(sources && user && password);
    EXPECT_EQ(sources->count(), 2);
    // Byte DF of code page 1252 is C3 9F in UTF-8; the dialog converts on the way in, and answer()
    // converts back.
    EXPECT_EQ(sources->currentText(), QString::fromUtf8("Stra\xC3\x9F"
                                                        "e"))
        << "the preselected source";
    EXPECT_EQ(user->text(), "reader");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(dialog.findChild<QLabel*>("lblPassword"));
    EXPECT_EQ(dialog.findChild<QLabel*>("lblPassword")->buddy(), password);

    // Changes every field first, so that answer() is seen to read the controls and not the
    // request.
    sources->setCurrentIndex(0);
    user->setText("web");
    password->setText("s3cret");
    const common::LoginAnswer answer = dialog.answer();
    EXPECT_EQ(answer.dataSource, "millbrook");
    EXPECT_EQ(answer.userId, "web");
    EXPECT_EQ(answer.password, "s3cret");

    frmLogin named({"Select Data Source",
                    {"Stra\xDF"
                     "e"},
                    "",
                    ""});
    EXPECT_EQ(named.answer().dataSource, "Stra\xDF"
                                         "e")
        << "code page 1252 on the model's side";
}

TEST(frmLogin, WithoutDataSourcesOnlyTheLogin)
{
    Application();
    frmLogin dialog({"SQL Server Login", {}, "", "sa"});
    // An empty list leaves the combo box out altogether, and answer() has to cope with its
    // absence.
    EXPECT_EQ(dialog.findChild<QComboBox*>("cmbDataSource"), nullptr);
    EXPECT_EQ(dialog.answer().dataSource, "");
    EXPECT_EQ(dialog.answer().userId, "sa");
}

TEST(frmLogin, AskLoginAnswersOkAndCancel)
{
    Application();
    // AskLogin does not return until the box is closed, so the click is queued beforehand and runs
    // in the box's own event loop. The inner lambda copies its captures because press has returned
    // by then.
    auto press = [](const char* button, const char* password) {
        QTimer::singleShot(0, [=] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<frmLogin*>(widget);
                if (!dialog || !dialog->isVisible()) continue;
                dialog->findChild<QLineEdit*>("txtPassword")->setText(password);
                dialog->findChild<QPushButton*>(button)->click();
            }
        });
    };
    press("cmdOK", "pw");
    const std::optional<common::LoginAnswer> given =
        data::view::AskLogin(nullptr, {"Select Data Source", {"a"}, "a", ""});
    ASSERT_TRUE(given);
    EXPECT_EQ(given->dataSource, "a");
    EXPECT_EQ(given->password, "pw");

    press("cmdCancel", "pw");
    // The password was filled in here too, yet Cancel gives no answer at all.
    EXPECT_FALSE(data::view::AskLogin(nullptr, {"Select Data Source", {"a"}, "a", ""}));
}

} // namespace
