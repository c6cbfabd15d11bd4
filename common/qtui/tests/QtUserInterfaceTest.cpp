// The shared Qt user interface: each request's title, text, icon, buttons
// and default button as the box shows them, what closing a box answers,
// the input box, the normal pointer over a box shown behind the wait
// pointer.

#include "qtui/QtUserInterface.h"
#include "testsupport/QtApplication.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using common::Answer;
using common::MessageButtons;
using common::MessageIcon;

// Runs `look` on the first modal window that opens.
void WhenModal(std::function<void(QWidget*)> look)
{
    // Has to be set up before the box opens, because exec() blocks the test: the timer then fires
    // from the event loop that exec() runs. It is on the heap since it outlives this function.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before `look`, which may run events itself and would otherwise be called
            // again. Deletion is deferred because this lambda belongs to the timer's own
            // connection and is still running.
            timer->stop();
            timer->deleteLater();
            look(modal);
        }
    });
    timer->start();
}

// What the box showed, copied while it was up: the box is a local of messageBox and is gone when
// Show returns.
struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    Qt::CursorShape cursor = Qt::ArrowCursor;
};

Answer Show(qtui::QtUserInterface& ui, const common::MessageBoxRequest& request, Seen& seen,
            std::function<void(QMessageBox&)> answer)
{
    // Armed before messageBox is called, which returns only once `answer` has closed the box; an
    // `answer` that leaves it open would hang the test. `seen` can be held by reference because
    // the look runs within that call.
    WhenModal([&seen, answer](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // The '&' marks the shortcut letter in a caption; without it "&Yes" compares as "Yes".
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text().remove('&');
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text().remove('&');
        if (const QCursor* cursor = QApplication::overrideCursor()) seen.cursor = cursor->shape();
        answer(*box);
    });
    return ui.messageBox(request);
}

TEST(QtUserInterface, BoxesAsRequested)
{
    // Qt needs the application object before the first widget is made.
    testsupport::qtApplication();
    qtui::QtUserInterface ui(nullptr);
    Seen seen;
    // The 1 is an index into Yes, No, so No is the default button and clicking it answers No.
    const Answer answer = Show(
        ui, {"Before saving\rContinue SAVE?", "Warning", MessageIcon::Exclamation, MessageButtons::YesNo, 1},
        seen, [](QMessageBox& box) { box.defaultButton()->click(); });
    EXPECT_EQ(answer, Answer::No) << "No was the default";
    EXPECT_EQ(seen.title, "Warning");
    EXPECT_EQ(seen.text, "Before saving\nContinue SAVE?") << "a carriage return breaks the line";
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.defaultButton, "No");

    Seen question;
    // reject() presses no button, so the answer comes from the fallback after exec() and not from
    // the default button Yes.
    EXPECT_EQ(
        Show(ui,
             {"The MDF file has changed.", "Warning", MessageIcon::Question, MessageButtons::YesNoCancel, 0},
             question, [](QMessageBox& box) { box.reject(); }),
        Answer::Cancel)
        << "closing the box is Cancel";
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.defaultButton, "Yes");
    EXPECT_EQ(question.buttons.size(), 3);

    Seen error;
    // A box with only OK answers Ok even when it is closed. The byte 0xE9 checks the text form
    // that the constructor takes by default.
    EXPECT_EQ(Show(ui, {"Caf\xe9 closed.", "ERROR", MessageIcon::Stop, MessageButtons::Ok, 0}, error,
                   [](QMessageBox& box) { box.reject(); }),
              Answer::Ok);
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.text, QString::fromUtf8("Caf\u00e9 closed.")) << "code page 1252";
}

TEST(QtUserInterface, ABoxBehindTheWaitPointerShowsTheNormalPointer)
{
    testsupport::qtApplication();
    qtui::QtUserInterface ui(nullptr);
    Seen seen;
    {
        // The inner block ends `wait` before the last check, which expects no override cursor to
        // be left.
        common::WaitPointer wait(ui);
        Show(ui, {"Continue?", "Warning", MessageIcon::Question, MessageButtons::YesNo, 0}, seen,
             [](QMessageBox& box) { box.defaultButton()->click(); });
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "back after the box";
    }
    EXPECT_EQ(seen.cursor, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUserInterface, TheInputBox)
{
    testsupport::qtApplication();
    qtui::QtUserInterface ui(nullptr);
    QString label;
    // Capturing by reference holds here because inputBox does not return before the lambda has
    // closed the dialog.
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        label = dialog->labelText();
        // Typed as U+00FC, this has to come back as the single byte 0xFC.
        dialog->setTextValue(QString::fromUtf8("f\u00fcr"));
        dialog->accept();
    });
    EXPECT_EQ(ui.inputBox("Enter session marker name:", "Plenvia Web Map Administrator", ""),
              std::optional<std::string>("f\xfcr"));
    EXPECT_EQ(label, "Enter session marker name:");
    // The field still holds the default "x" here, yet a rejected dialog must give no text at all.
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(ui.inputBox("Enter session marker name:", "Plenvia Web Map Administrator", "x"), std::nullopt);
}

} // namespace
