// The system settings dialog's window.
#include "settings/view/frmRegEdit.h"

#include "qtui/DialogButtons.h"
#include "qtui/QtUserInterface.h"
#include "TextCodec.h"

#include "settings/Texts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace settings::view {

using detail::fromQt;
using detail::toQt;

// Shows the settings in a modal dialog and leaves the values and decisions to a model, form_,
// which is built on ui_ and so needs ui_ first. OK and Browse follow one cycle: syncToModel copies
// the fields into the model, the model acts, and syncFromModel copies the outcome back. The
// constructor only builds empty widgets; load() fills them, so it has to run before the dialog is
// of use. Texts change between the model's bytes and QString at this boundary through toQt and
// fromQt.
frmRegEdit::frmRegEdit(const common::Registry& registry, const DriveInfo& drives, DirectoryChooser& chooser,
                       std::string reportFolder, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<qtui::QtUserInterface>(this, qtui::TextForm::LocalBytes)),
      form_(std::make_unique<settings::frmRegEdit>(registry, *ui_, drives, std::move(reportFolder))),
      chooser_(chooser)
{
    setObjectName(QStringLiteral("frmRegEdit"));
    // CustomizeWindowHint switches off the default title bar hints, so each wanted part is listed;
    // the minimize and maximize buttons are left out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(toQt(kSettingsCaption));
    setModal(true);
    build();
}

// Defined here, where QtUserInterface is a complete type, as unique_ptr needs to delete it.
frmRegEdit::~frmRegEdit() = default;

// Each widget gets a parent, so Qt deletes it with the dialog and the member pointers own nothing.
// The signals are connected last, once every sender exists.
void frmRegEdit::build()
{
    auto* layout = new QVBoxLayout(this);

    fraCache = new QGroupBox(toQt(kCacheFrame), this);
    fraCache->setObjectName(QStringLiteral("fraCache"));
    auto* cache = new QGridLayout(fraCache);
    lblWwwCache = new QLabel(toQt(kDirectoryLabel), fraCache);
    lblWwwCache->setObjectName(QStringLiteral("lblWwwCache"));
    txtWwwCache = new QLineEdit(fraCache);
    txtWwwCache->setObjectName(QStringLiteral("txtWwwCache"));
    txtWwwCache->setMinimumWidth(320);
    lblWwwCache->setBuddy(txtWwwCache);
    cmdCacheDir = new QPushButton(toQt(kBrowseCaption), fraCache);
    cmdCacheDir->setObjectName(QStringLiteral("cmdCacheDir"));
    // Push buttons in a QDialog are auto-default unless told otherwise; this keeps Browse from
    // becoming the button that Enter presses.
    cmdCacheDir->setAutoDefault(false);
    cmdCacheDir->setFixedWidth(32);
    lblPlxCacheClean = new QLabel(toQt(kCleanupLabel), fraCache);
    lblPlxCacheClean->setObjectName(QStringLiteral("lblPlxCacheClean"));
    txtPlxCacheClean = new QLineEdit(fraCache);
    txtPlxCacheClean->setObjectName(QStringLiteral("txtPlxCacheClean"));
    txtPlxCacheClean->setMaximumWidth(80);
    lblPlxCacheClean->setBuddy(txtPlxCacheClean);
    cache->addWidget(lblWwwCache, 0, 0);
    cache->addWidget(txtWwwCache, 0, 1);
    cache->addWidget(cmdCacheDir, 0, 2);
    cache->addWidget(lblPlxCacheClean, 1, 0);
    cache->addWidget(txtPlxCacheClean, 1, 1, Qt::AlignLeft);
    layout->addWidget(fraCache);

    fraLogging = new QGroupBox(toQt(kLoggingFrame), this);
    fraLogging->setObjectName(QStringLiteral("fraLogging"));
    auto* logging = new QVBoxLayout(fraLogging);
    cmbPlxLogging = new QComboBox(fraLogging);
    cmbPlxLogging->setObjectName(QStringLiteral("cmbPlxLogging"));
    logging->addWidget(cmbPlxLogging);
    layout->addWidget(fraLogging);

    fraDiagnostics = new QGroupBox(toQt(kDiagnosticsFrame), this);
    fraDiagnostics->setObjectName(QStringLiteral("fraDiagnostics"));
    auto* diagnostics = new QVBoxLayout(fraDiagnostics);
    txtDiagnostics = new QTextEdit(fraDiagnostics);
    txtDiagnostics->setObjectName(QStringLiteral("txtDiagnostics"));
    txtDiagnostics->setReadOnly(true);
    txtDiagnostics->setAcceptRichText(false);
    // Without wrapping, and in a fixed-pitch font, text lined up in columns stays lined up.
    txtDiagnostics->setLineWrapMode(QTextEdit::NoWrap);
    txtDiagnostics->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtDiagnostics->setMinimumSize(480, 220);
    diagnostics->addWidget(txtDiagnostics);
    // The only item with a stretch factor, so extra height goes to the diagnostics.
    layout->addWidget(fraDiagnostics, 1);

    const qtui::DialogButtons buttons = qtui::MakeDialogButtons(this, toQt(kOkCaption), toQt(kCancelCaption));
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    layout->addLayout(buttons.row);

    connect(cmdOK, &QPushButton::clicked, this, &frmRegEdit::okClicked);
    // Cancel bypasses syncToModel: text typed since the last OK or Browse never reaches the model.
    connect(cmdCancel, &QPushButton::clicked, this, &frmRegEdit::reject);
    connect(cmdCacheDir, &QPushButton::clicked, this, &frmRegEdit::browseClicked);
}

// Clearing the combo box keeps a second load from doubling its entries. They must be in place
// before syncFromModel selects one, since an index set on an empty combo box leaves nothing
// selected.
void frmRegEdit::load()
{
    form_->load();
    cmbPlxLogging->clear();
    for (const std::string& entry : form_->loggingEntries()) cmbPlxLogging->addItem(toQt(entry));
    txtDiagnostics->setPlainText(toQt(form_->diagnostics()));
    syncFromModel();
}

// The model decides whether the dialog may close. Its values are shown again either way, so on a
// refusal the dialog stays open with the model's texts and focus request applied.
void frmRegEdit::okClicked()
{
    syncToModel();
    const bool close = form_->ok();
    syncFromModel();
    if (close) accept();
}

void frmRegEdit::browseClicked()
{
    // Comes first because syncFromModel overwrites the fields: a cleanup value just typed would
    // otherwise jump back to the model's old one.
    syncToModel();
    form_->browse(chooser_);
    syncFromModel();
}

// Passes the texts on as typed, with no check here; the index is -1 when no logging entry is
// selected.
void frmRegEdit::syncToModel()
{
    form_->setCacheDirectory(fromQt(txtWwwCache->text()));
    form_->setCacheClean(fromQt(txtPlxCacheClean->text()));
    form_->setLoggingIndex(cmbPlxLogging->currentIndex());
}

void frmRegEdit::syncFromModel()
{
    // Setting a text moves the cursor to the end and drops the selection and undo history, so an
    // unchanged field is left alone.
    if (const QString text = toQt(form_->cacheDirectory()); txtWwwCache->text() != text)
        txtWwwCache->setText(text);
    if (const QString text = toQt(form_->cacheClean()); txtPlxCacheClean->text() != text)
        txtPlxCacheClean->setText(text);
    cmbPlxLogging->setCurrentIndex(form_->loggingIndex());
    // Maps the model's request to a widget; None leaves the focus where it is, for instance on the
    // button just clicked.
    switch (form_->takeFocusRequest()) {
    case SettingsFocus::CacheDirectory:
        txtWwwCache->setFocus();
        break;
    case SettingsFocus::CacheClean:
        txtPlxCacheClean->setFocus();
        break;
    case SettingsFocus::Logging:
        cmbPlxLogging->setFocus();
        break;
    case SettingsFocus::None:
        break;
    }
}

} // namespace settings::view
