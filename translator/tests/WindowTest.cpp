// frmMain on the offscreen platform: the controls and their texts, the
// derived names on leaving the dump field, Apply converting a small dump,
// the overwrite question, the status line painted during the conversion and
// OK closing the window.
#include "support/TestSupport.h"
#include "testsupport/QtApplication.h"

#include "frmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace trxtest;

namespace {

struct SeenBox {
    QString title;
    QString text;
    int paintsBefore = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool noIsDefault = false;
};

// Answers every modal message box the window opens, from a list of buttons
// (Yes when the list runs out; OK boxes are accepted).
class BoxAnswerer : public QObject {
public:
    std::vector<SeenBox> seen;
    std::vector<QMessageBox::StandardButton> answers;
    std::function<int()> paintCount = [] { return 0; };

    BoxAnswerer()
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen.push_back({box->windowTitle(), box->text(), paintCount(), box->icon(),
                            box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No)});
            QMessageBox::StandardButton answer = QMessageBox::Ok;
            if (box->button(QMessageBox::Yes)) {
                answer = answers.empty() ? QMessageBox::Yes : answers.front();
                if (!answers.empty()) answers.erase(answers.begin());
            }
            box->button(answer)->click();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

template <typename T>
T* child(QWidget& w, const char* name)
{
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST(Window, ControlsAndTexts)
{
    testsupport::qtApplication();
    trx::frmMain window;
    EXPECT_EQ(window.windowTitle(), "Plenvia Web Map Administrator");
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(child<QLabel>(window, "lblTitle")->text(), "TRX to MDB Translator - v1.0");
    EXPECT_TRUE(child<QLabel>(window, "lblTitle")->font().bold());
    EXPECT_TRUE(child<QLabel>(window, "lblTitle")->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(child<QLabel>(window, "lblTrxFile")->text(), "Input TRX dump file:");
    EXPECT_EQ(child<QLabel>(window, "lblMdbFile")->text(), "Output MDB database:");
    EXPECT_EQ(child<QLabel>(window, "lblLogFile")->text(), "Process log file:");
    EXPECT_EQ(child<QPushButton>(window, "cmdTrxFile")->text(), "...");
    EXPECT_EQ(child<QPushButton>(window, "cmdTrxFile")->property("tag").toString(), "trxdmp");
    EXPECT_EQ(child<QPushButton>(window, "cmdMdbFile")->text(), "...");
    EXPECT_EQ(child<QPushButton>(window, "cmdLogFile")->text(), "...");
    for (const char* field : {"txtTrxFile", "txtMdbFile", "txtLogFile"})
        EXPECT_EQ(child<QLineEdit>(window, field)->text(), "") << field;
    EXPECT_EQ(child<QPushButton>(window, "cmdOK")->text(), "OK");
    EXPECT_TRUE(child<QPushButton>(window, "cmdOK")->isDefault());
    EXPECT_EQ(child<QLabel>(window, "lblStat")->text(), "");
    EXPECT_EQ(child<QPushButton>(window, "cmdApply")->text(), "Apply");
    EXPECT_EQ(child<QPushButton>(window, "cmdExit")->text(), "Cancel");
    EXPECT_TRUE(child<QLabel>(window, "lblStat")->wordWrap());
    EXPECT_FALSE(child<QPushButton>(window, "cmdOK")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "cmdApply")->isEnabled());
}

TEST(Window, ApplyConvertsASmallDump)
{
    testsupport::qtApplication();
    TempDir dir;
    std::string dump = dir / "roads.dmp";
    writeFile(dump, "create table t (a integer)\ninsert into t (a)\na 1 3\n  1\n  2\nEnd of Table\n");
    trx::frmMain window; // with the real engine
    window.show();
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    PaintCounter painter;
    auto* status = child<QLabel>(window, "lblStat");
    status->installEventFilter(&painter);
    BoxAnswerer boxes;
    boxes.paintCount = [&] { return painter.paints; };

    auto* trxField = child<QLineEdit>(window, "txtTrxFile");
    trxField->setText(QString::fromStdString(dump));
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(trxField, &leave);
    EXPECT_EQ(child<QLineEdit>(window, "txtMdbFile")->text().toStdString(), dir / "roads.MDB");
    EXPECT_EQ(child<QLineEdit>(window, "txtLogFile")->text().toStdString(), dir / "roads.LOG");
    auto* apply = child<QPushButton>(window, "cmdApply");
    ASSERT_TRUE(apply->isEnabled());

    int paintsBeforeApply = painter.paints;
    apply->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].title, "Conversion Complete");
    EXPECT_EQ(boxes.seen[0].text, "TRX to MDB conversion complete.");
    // Painted for each status text while the conversion kept the loop busy.
    EXPECT_GE(boxes.seen[0].paintsBefore - paintsBeforeApply, 4);
    EXPECT_EQ(status->text(), "");
    ProgramResult exported = runProgram({"mdb-export", dir / "roads.MDB", "t"});
    EXPECT_EQ(exported.standardOutput, "a\n1\n2\n");
    EXPECT_TRUE(window.isVisible()); // Apply stays

    // The database exists now: No to the question converts nothing.
    boxes.answers = {QMessageBox::No};
    apply->click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].title, "WARNING");
    EXPECT_EQ(boxes.seen[1].text, "Output MDB file already exists.  Overwrite?");
    std::filesystem::file_time_type written = std::filesystem::last_write_time(dir / "roads.MDB");

    // OK: Yes to both questions, convert, and the window closes.
    child<QPushButton>(window, "cmdOK")->click();
    ASSERT_EQ(boxes.seen.size(), 5u);
    EXPECT_EQ(boxes.seen[3].text, "Output LOG file already exists.  Overwrite?");
    EXPECT_EQ(runProgram({"mdb-export", dir / "roads.MDB", "t"}).standardOutput, "a\n1\n2\n");
    EXPECT_GE(std::filesystem::last_write_time(dir / "roads.MDB"), written);
    EXPECT_FALSE(window.isVisible());
}

TEST(Window, CancelAndEscapeClose)
{
    testsupport::qtApplication();
    trx::frmMain window;
    window.show();
    child<QPushButton>(window, "cmdExit")->click();
    EXPECT_FALSE(window.isVisible());

    trx::frmMain other; // Cancel is the cancel button: Escape presses it
    other.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&other, &escape);
    EXPECT_FALSE(other.isVisible());
}

TEST(Window, BrowsingForTheDumpFillsTheFields)
{
    testsupport::qtApplication();
    TempDir dir;
    std::string dump = dir / "parcels.dmp";
    writeFile(dump, "grant x\n");
    trx::frmMain window;
    window.show();

    struct Seen {
        QString title;
        QStringList filters;
        QString suffix;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
    };
    std::vector<Seen> seen;
    bool choose = true;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen.push_back(
            {dialog->windowTitle(), dialog->nameFilters(), dialog->defaultSuffix(), dialog->fileMode()});
        if (choose) {
            dialog->selectFile(QString::fromStdString(dump));
            static_cast<QDialog*>(dialog)->accept(); // as the Open button does
        } else {
            dialog->reject();
        }
    });
    timer.start();

    child<QPushButton>(window, "cmdTrxFile")->click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Select an existing TRX File");
    EXPECT_EQ(seen[0].filters, (QStringList{"TRX Files (*.dmp *.trx)", "All Files (*)"}));
    EXPECT_EQ(seen[0].suffix, "dmp");
    EXPECT_EQ(seen[0].mode, QFileDialog::ExistingFile);
    EXPECT_EQ(child<QLineEdit>(window, "txtTrxFile")->text().toStdString(), dump);
    EXPECT_EQ(child<QLineEdit>(window, "txtMdbFile")->text().toStdString(), dir / "parcels.MDB");
    EXPECT_EQ(child<QLineEdit>(window, "txtLogFile")->text().toStdString(), dir / "parcels.LOG");
    EXPECT_TRUE(child<QPushButton>(window, "cmdOK")->isEnabled());

    // Cancelling the database dialog changes nothing.
    choose = false;
    child<QPushButton>(window, "cmdMdbFile")->click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].title, "Select an existing mdb File or specify a new file");
    EXPECT_EQ(seen[1].mode, QFileDialog::AnyFile);
    EXPECT_EQ(seen[1].filters, (QStringList{"MDB Files (*.mdb)", "All Files (*)"}));
    EXPECT_EQ(seen[1].suffix, "mdb");
    EXPECT_EQ(child<QLineEdit>(window, "txtMdbFile")->text().toStdString(), dir / "parcels.MDB");
    child<QPushButton>(window, "cmdLogFile")->click();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].title, "Select an existing log File or specify a new file");
    EXPECT_EQ(seen[2].filters, (QStringList{"Log Files (*.log)", "All Files (*)"}));
    EXPECT_EQ(seen[2].suffix, "log");
}

TEST(Window, InsertErrorIsAskedWithNoAsDefault)
{
    testsupport::qtApplication();
    TempDir dir;
    std::string dump = dir / "bad.dmp";
    writeFile(
        dump,
        "create table t (a smallint)\ninsert into t (a)\na 1 6\n     1\n 99999\n     3\nEnd of Table\n");
    trx::frmMain window;
    window.show();
    BoxAnswerer boxes;
    boxes.answers = {QMessageBox::No};
    auto* trxField = child<QLineEdit>(window, "txtTrxFile");
    trxField->setText(QString::fromStdString(dump));
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(trxField, &leave);
    child<QPushButton>(window, "cmdOK")->click();

    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].title, "INSERT ERROR 3349");
    EXPECT_EQ(boxes.seen[0].text, "Numeric field overflow.\n Would you like to attempt to continue ?");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.seen[0].noIsDefault);
    EXPECT_EQ(boxes.seen[1].title, "Conversion Complete");
    EXPECT_TRUE(window.isVisible()); // ended by the user: OK does not exit
    EXPECT_EQ(runProgram({"mdb-export", dir / "bad.MDB", "t"}).standardOutput, "a\n1\n");
}
