// The translator's Qt window.
#include "frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace trx {

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string str(const QString& text)
{
    return text.toStdString();
}

// The conversion separates the lines of a question with a carriage return.
QString boxText(std::string_view text)
{
    QString t = qs(text);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QDialog(parent), form_(*this)
{
    setObjectName(QStringLiteral("frmMain"));
    // A fixed dialog: no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(kWindowCaption));
    build();
    syncFromModel();
}

void frmMain::build()
{
    auto* layout = new QVBoxLayout(this);

    lblTitle = new QLabel(QStringLiteral("TRX to MDB Translator"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setText(qs(MainForm::titleText()));
    layout->addWidget(lblTitle);

    auto* grid = new QGridLayout;
    auto makeRow = [&](int row, const char* labelName, const char* caption, const char* editName,
                       const char* buttonName, QLabel*& label, QLineEdit*& edit, QPushButton*& button) {
        label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMinimumWidth(360);
        label->setBuddy(edit);
        button = new QPushButton(QString::fromLatin1(kBrowseCaption), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setAutoDefault(false);
        button->setFixedWidth(32);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
    };
    makeRow(0, "lblTrxFile", kTrxFileLabel, "txtTrxFile", "cmdTrxFile", lblTrxFile, txtTrxFile, cmdTrxFile);
    makeRow(1, "lblMdbFile", kMdbFileLabel, "txtMdbFile", "cmdMdbFile", lblMdbFile, txtMdbFile, cmdMdbFile);
    makeRow(2, "lblLogFile", kLogFileLabel, "txtLogFile", "cmdLogFile", lblLogFile, txtLogFile, cmdLogFile);
    cmdTrxFile->setProperty("tag", QStringLiteral("trxdmp"));
    layout->addLayout(grid);

    lblStat = new QLabel(this);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    lblStat->setWordWrap(true);
    lblStat->setMinimumHeight(40);
    layout->addWidget(lblStat);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QString::fromLatin1(kOkCaption), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdApply = new QPushButton(QString::fromLatin1(kApplyCaption), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdApply->setAutoDefault(false);
    cmdExit = new QPushButton(QString::fromLatin1(kCancelCaption), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdApply);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    txtTrxFile->installEventFilter(this);
    txtLogFile->installEventFilter(this);

    connect(txtMdbFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (syncing_) return;
        form_.setMdbFile(str(text));
        syncFromModel();
    });
    connect(txtLogFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (syncing_) return;
        form_.setLogFile(str(text));
        syncFromModel();
    });
    connect(txtTrxFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!syncing_) form_.setTrxFile(str(text));
    });
    connect(cmdTrxFile, &QPushButton::clicked, this, [this] { browse(PathField::TrxFile); });
    connect(cmdMdbFile, &QPushButton::clicked, this, [this] { browse(PathField::MdbFile); });
    connect(cmdLogFile, &QPushButton::clicked, this, [this] { browse(PathField::LogFile); });
    connect(cmdApply, &QPushButton::clicked, this, &frmMain::applyClicked);
    connect(cmdOK, &QPushButton::clicked, this, &frmMain::okClicked);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::reject);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtTrxFile) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            form_.trxFileClicked();
            syncFromModel();
            break;
        case QEvent::FocusOut:
            form_.trxFileLeft();
            syncFromModel();
            break;
        case QEvent::MouseButtonDblClick:
            form_.fieldDoubleClicked(PathField::TrxFile);
            break;
        default:
            break;
        }
    } else if (watched == txtLogFile && event->type() == QEvent::MouseButtonDblClick) {
        form_.fieldDoubleClicked(PathField::LogFile);
    }
    return QDialog::eventFilter(watched, event);
}

void frmMain::reject()
{
    // Cancel and Escape end the program.
    QDialog::reject();
    close();
}

QLineEdit* frmMain::edit(PathField field) const
{
    switch (field) {
    case PathField::TrxFile:
        return txtTrxFile;
    case PathField::MdbFile:
        return txtMdbFile;
    case PathField::LogFile:
        break;
    }
    return txtLogFile;
}

void frmMain::browse(PathField field)
{
    FileDialogSetup setup = MainForm::dialogSetup(field);
    QFileDialog dialog(this, qs(setup.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(setup.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(qs(setup.filter));
    dialog.setDefaultSuffix(qs(setup.defaultSuffix));
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.selectFile(QString());
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return; // cancelled: nothing changes
        std::string path = str(dialog.selectedFiles().constFirst());
        syncToModel();
        if (form_.fileChosen(field, path)) break;
        showMessage(path + "\rThe file is read-only. Choose another file.", "ERROR", MessageIcon::Warning);
    }
    syncFromModel();
}

void frmMain::applyClicked()
{
    syncToModel();
    form_.apply();
    syncFromModel();
}

void frmMain::okClicked()
{
    syncToModel();
    bool exit = form_.ok();
    syncFromModel();
    if (exit) close();
}

void frmMain::syncToModel()
{
    form_.setTrxFile(str(txtTrxFile->text()));
    form_.setMdbFile(str(txtMdbFile->text()));
    form_.setLogFile(str(txtLogFile->text()));
}

void frmMain::syncFromModel()
{
    syncing_ = true;
    for (PathField f : {PathField::TrxFile, PathField::MdbFile, PathField::LogFile}) {
        QString text = qs(form_.field(f));
        if (edit(f)->text() != text) edit(f)->setText(text);
    }
    syncing_ = false;
    cmdOK->setEnabled(form_.okEnabled());
    cmdApply->setEnabled(form_.applyEnabled());
    switch (form_.takeFocusRequest()) {
    case FocusRequest::Ok:
        cmdOK->setFocus();
        break;
    case FocusRequest::Cancel:
        cmdExit->setFocus();
        break;
    case FocusRequest::None:
        break;
    }
}

void frmMain::showMessage(std::string_view text, std::string_view title, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), qs(title), boxText(text), QMessageBox::Ok, this);
    box.exec();
}

bool frmMain::askYesNo(std::string_view text, std::string_view title, MessageIcon icon, bool defaultNo)
{
    QMessageBox box(boxIcon(icon), qs(title), boxText(text), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void frmMain::setStatus(std::string_view text)
{
    lblStat->setText(qs(text));
    // The conversion keeps the event loop busy: paint now.
    lblStat->repaint();
}

} // namespace trx
