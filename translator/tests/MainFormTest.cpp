// The window's logic without a display: the enabling rule, derived names,
// the file dialogs' set-up, the overwrite questions, Apply and OK, converting
// into real Jet databases (our engine) read back with mdbtools.
#include "support/TestSupport.h"
#include "support/ScriptedUi.h"

#include <trx/EditorCommand.h>
#include <trx/MainForm.h>

#include <gtest/gtest.h>

using namespace trx;
using namespace trxtest;

namespace {

// Drives the window's form through its setters, field events, apply and ok, with a scripted ui in
// place of a screen. The ui records the boxes and status texts and hands back the prepared
// answers, so a test reads the outcome from ui, from the form's fields and from the files on disk.
// Members are built in order: dump is a path inside dir and form is built on ui, so both must come
// after what they use. Boxes pile up within a test, so one that applies again clears them first.
// The editor test at the end needs no form.
class MainFormTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedUi ui;
    MainForm form{ui};
    std::string dump = dir / "roads.dmp";

    void SetUp() override
    {
        // The layout "a 1 3" puts column a in characters 1 to 3, so the line "  1" loads as the
        // number 1.
        writeFile(dump, "create table t (a integer)\ninsert into t (a)\na 1 3\n  1\nEnd of Table\n");
    }
    // Reads the database that the form names at the time of the call, so the field must still hold
    // the converted file. A failing mdb-export is recorded without stopping the test, and what it
    // printed is still returned.
    std::string exported(const std::string& table)
    {
        ProgramResult r = runProgram({"mdb-export", form.mdbFile(), table});
        EXPECT_EQ(r.exitStatus, 0) << r.standardError;
        return r.standardOutput;
    }
};

} // namespace

TEST_F(MainFormTest, StartsEmptyWithOkAndApplyDisabled)
{
    EXPECT_EQ(form.trxFile(), "");
    EXPECT_EQ(form.mdbFile(), "");
    EXPECT_EQ(form.logFile(), "");
    EXPECT_FALSE(form.okEnabled());
    EXPECT_FALSE(form.applyEnabled());
    EXPECT_EQ(MainForm::titleText(), "TRX to MDB Translator - v1.0");
}

TEST_F(MainFormTest, LeavingTheDumpFieldDerivesNamesAndEnables)
{
    form.setTrxFile(dump);
    EXPECT_FALSE(form.okEnabled()); // typing alone does not refresh
    form.trxFileLeft();
    EXPECT_EQ(form.mdbFile(), dir / "roads.MDB");
    EXPECT_EQ(form.logFile(), dir / "roads.LOG");
    EXPECT_TRUE(form.okEnabled());
    EXPECT_TRUE(form.applyEnabled());

    // Fields that hold a text are left alone.
    form.setLogFile(dir / "mine.log");
    // An emptied field is free to be derived again, while the log name set above is not: leaving
    // the dump field must fill the first and keep the second.
    form.setMdbFile("");
    form.trxFileLeft();
    EXPECT_EQ(form.mdbFile(), dir / "roads.MDB");
    EXPECT_EQ(form.logFile(), dir / "mine.log");

    // A dump that does not exist disables, whatever the other fields hold.
    form.setTrxFile(dir / "gone.dmp");
    form.trxFileClicked();
    EXPECT_FALSE(form.okEnabled());
    form.setTrxFile(dump);
    form.trxFileClicked();
    EXPECT_TRUE(form.okEnabled());
    // Emptying the log name disables OK at once, with no field event needed, unlike the dump name
    // above.
    form.setLogFile("");
    EXPECT_FALSE(form.okEnabled());
}

TEST_F(MainFormTest, DerivedNamesFromAFolderDotAndAOneLetterName)
{
    std::filesystem::create_directory(dir / "v1.2");
    // The name is cut at the dot in the folder, not at the one before dmp: v1.2/roads.dmp gives
    // v1.MDB, which lies beside the folder v1.2 and not in it.
    std::string dotted = dir / "v1.2/roads.dmp";
    // An empty dump will do, as the focus on OK below needs the file to exist, not to hold tables.
    writeFile(dotted, "");
    form.fileChosen(PathField::TrxFile, dotted);
    EXPECT_EQ(form.mdbFile(), dir / "v1.MDB");
    EXPECT_EQ(form.logFile(), dir / "v1.LOG");
    EXPECT_EQ(form.takeFocusRequest(), FocusRequest::Ok);

    // A second form, because the fields of the first are filled by now and filled fields are not
    // derived again.
    MainForm other{ui};
    other.setTrxFile("a.dmp");
    other.trxFileLeft();
    EXPECT_EQ(other.mdbFile(), "");
    EXPECT_EQ(other.logFile(), "");
}

TEST_F(MainFormTest, FileDialogsAndChoices)
{
    FileDialogSetup trx = MainForm::dialogSetup(PathField::TrxFile);
    EXPECT_EQ(trx.title, "Select an existing TRX File");
    EXPECT_EQ(trx.filter, "TRX Files (*.dmp *.trx);;All Files (*)");
    EXPECT_EQ(trx.defaultSuffix, "dmp");
    EXPECT_TRUE(trx.fileMustExist);
    FileDialogSetup mdb = MainForm::dialogSetup(PathField::MdbFile);
    EXPECT_EQ(mdb.title, "Select an existing mdb File or specify a new file");
    EXPECT_EQ(mdb.defaultSuffix, "mdb");
    EXPECT_FALSE(mdb.fileMustExist);
    EXPECT_TRUE(mdb.refuseReadOnly);
    EXPECT_EQ(MainForm::dialogSetup(PathField::LogFile).title,
              "Select an existing log File or specify a new file");

    // The database choice moves the focus to OK only when OK is enabled.
    form.fileChosen(PathField::MdbFile, dir / "a.mdb");
    EXPECT_EQ(form.takeFocusRequest(), FocusRequest::None);
    form.setTrxFile(dump);
    // This choice fills the last of the three fields, so OK becomes enabled and may take the
    // focus; at the database choice above the dump was still missing.
    form.fileChosen(PathField::LogFile, dir / "a.log");
    EXPECT_EQ(form.takeFocusRequest(), FocusRequest::Ok);
    EXPECT_TRUE(form.okEnabled());

    if (geteuid() != 0) { // root may write anything
        std::string readOnly = dir / "ro.mdb";
        writeFile(readOnly, "x");
        std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
        // A refused choice returns false and leaves the field at the earlier a.mdb.
        EXPECT_FALSE(form.fileChosen(PathField::MdbFile, readOnly));
        EXPECT_EQ(form.mdbFile(), dir / "a.mdb");
    }
}

TEST_F(MainFormTest, ApplyConvertsAndReportsCompletion)
{
    form.setTrxFile(dump);
    form.trxFileLeft();
    writeFile(form.logFile(), "old log"); // no database yet: the log is overwritten without a question
    EXPECT_TRUE(form.apply());
    EXPECT_TRUE(form.lastConversionSucceeded());
    // One box in all, the completion message, which also proves that no overwrite question came
    // up.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_FALSE(ui.boxes[0].question);
    EXPECT_EQ(ui.boxes[0].text, "TRX to MDB conversion complete.");
    EXPECT_EQ(ui.boxes[0].title, "Conversion Complete");
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(ui.statuses.back(), "");
    EXPECT_EQ(form.takeFocusRequest(), FocusRequest::Cancel);
    EXPECT_EQ(exported("t"), "a\n1\n");
    // rfind at position 0 matches only the start of the line. The old text was there before, so
    // this shows that the log was replaced, not appended to.
    EXPECT_EQ(readLines(form.logFile()).at(0).rfind("Trx2Mdb V", 0), 0u);
}

TEST_F(MainFormTest, OverwriteQuestionsAnsweredNoConvertNothing)
{
    form.setTrxFile(dump);
    form.trxFileLeft();
    writeFile(form.mdbFile(), "old");
    writeFile(form.logFile(), "old");

    // Answers are used in the order of the questions: a no to the database ends apply before the
    // log question, hence one box.
    ui.answers = {false};
    EXPECT_FALSE(form.apply());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Output MDB file already exists.  Overwrite?");
    EXPECT_EQ(ui.boxes[0].title, "WARNING");
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Warning);

    ui.boxes.clear();
    ui.answers = {true, false};
    EXPECT_FALSE(form.apply());
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Output LOG file already exists.  Overwrite?");
    // Both files are untouched although the first question got a yes, so nothing is written until
    // both are answered.
    EXPECT_EQ(readFile(form.mdbFile()), "old");
    EXPECT_EQ(readFile(form.logFile()), "old");

    ui.boxes.clear();
    ui.answers = {true, true};
    EXPECT_TRUE(form.ok()); // OK exits after a successful conversion
    // Two questions and the completion message.
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(exported("t"), "a\n1\n");
}

TEST_F(MainFormTest, FailedConversionStillReportsCompletionAndOkStays)
{
    // The database's folder does not exist: the engine cannot create it.
    form.setTrxFile(dump);
    // Set before the dump field is left, so that only the log name is derived and this path stays.
    form.setMdbFile(dir / "no-such-folder/roads.mdb");
    form.trxFileLeft();
    EXPECT_FALSE(form.ok());
    EXPECT_FALSE(form.lastConversionSucceeded());
    // Neither output exists, so there are no questions: the boxes are the engine's error and then
    // the completion message. Only lastConversionSucceeded and the result of ok tell the failure.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].title, "Create Database Error 3044");
    EXPECT_EQ(ui.boxes[1].text, "TRX to MDB conversion complete.");
}

TEST_F(MainFormTest, DoubleClickOpensExistingDumpOrLogInTheEditor)
{
    std::vector<std::string> opened;
    // Records the paths in place of starting an editor.
    form.setEditorLauncher([&](const std::string& path) { opened.push_back(path); });
    form.setTrxFile(dump);
    form.setLogFile(dir / "none.log");
    form.fieldDoubleClicked(PathField::TrxFile);
    form.fieldDoubleClicked(PathField::LogFile); // does not exist
    // Names a file that exists, so a missing file cannot be why nothing opens.
    form.setMdbFile(dump);
    form.fieldDoubleClicked(PathField::MdbFile); // the database field opens nothing
    EXPECT_EQ(opened, std::vector<std::string>{dump});
}

TEST(Editor, StartsTheProgramOfTheSettingWithThePathAsOneArgument)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "copies");
    // A name a shell would split and run: here it stays one argument.
    std::string path = dir / "my log;touch injected.LOG";
    writeFile(path, "log text");
    // The setting is a program with arguments and the path is added as the last one: cp -t copies
    // <path> leaves a copy that can be checked.
    std::string setting = "cp -t " + (dir / "copies");
    setenv(trx::kEditorVariable, setting.c_str(), 1);
    bool started = trx::startEditor(path);
    // Unset before the assertion, which would leave the test on failure and let the setting reach
    // later tests.
    unsetenv(trx::kEditorVariable);
    ASSERT_TRUE(started);
    std::string copy = dir / "copies/my log;touch injected.LOG";
    // Waits at most 500 times 10 ms, about 5 seconds, and stops as soon as the copy is complete.
    for (int i = 0; i < 500 && readFile(copy) != "log text"; ++i)
        usleep(10000); // the editor runs detached; wait for its work, not for a time
    EXPECT_EQ(readFile(copy), "log text");
    EXPECT_FALSE(std::filesystem::exists(dir / "copies/injected.LOG"));
    EXPECT_FALSE(std::filesystem::exists("injected.LOG"));

    // A program that cannot be started must be reported by the return value, even though the
    // editor runs detached.
    setenv(trx::kEditorVariable, "/nonexistent/editor", 1);
    EXPECT_FALSE(trx::startEditor(path));
    unsetenv(trx::kEditorVariable);
}
