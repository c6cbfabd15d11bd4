/*
 * Builds the login dialog from a request, runs it modally and turns its fields into an answer.
 * Text goes from code page 1252 through UTF-8 to QString and back the same way. The fields are
 * children of the dialog, so the answer has to be read while the dialog still exists.
 */
#include "data/view/frmLogin.h"

#include "common/Cp1252.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace data::view {

namespace {

QString ToQt(const std::string& text)
{
    // fromStdString expects UTF-8, so code page bytes above 7F must be converted first: E9 becomes
    // C3 A9.
    return QString::fromStdString(common::Cp1252ToUtf8(text));
}

std::string FromQt(const QString& text)
{
    return common::Utf8ToCp1252(text.toStdString());
}

// The buddy receives the focus when the caption's & shortcut is pressed, such as Alt+P for the
// password.
QLabel* Label(const char* name, const char* caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QObject::tr(caption), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmLogin::frmLogin(const common::LoginRequest& request, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmLogin");
    setWindowTitle(ToQt(request.title));
    auto* form = new QFormLayout;
    // Without offered sources the pointer stays null, which answer() and the focus choice below
    // test for.
    if (!request.dataSources.empty()) {
        dataSources_ = new QComboBox(this);
        dataSources_->setObjectName("cmbDataSource");
        for (const std::string& name : request.dataSources) dataSources_->addItem(ToQt(name));
        // findText gives -1 for a name not in the list, and the first entry is then chosen.
        const int preselected = dataSources_->findText(ToQt(request.dataSource));
        dataSources_->setCurrentIndex(preselected >= 0 ? preselected : 0);
        form->addRow(Label("lblDataSource", "&Data source:", dataSources_, this), dataSources_);
    }
    userId_ = new QLineEdit(ToQt(request.userId), this);
    userId_->setObjectName("txtUserId");
    form->addRow(Label("lblUserId", "&User id:", userId_, this), userId_);
    password_ = new QLineEdit(this);
    password_->setObjectName("txtPassword");
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(Label("lblPassword", "&Password:", password_, this), password_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("cmdOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cmdCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The form was created without a parent; adding it here hands it to the dialog's layout.
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The field to fill first: the password when the rest is given.
    if (!request.userId.empty())
        password_->setFocus();
    else if (dataSources_)
        dataSources_->setFocus();
    else
        userId_->setFocus();
}

common::LoginAnswer frmLogin::answer() const
{
    return {dataSources_ ? FromQt(dataSources_->currentText()) : std::string(), FromQt(userId_->text()),
            FromQt(password_->text())};
}

std::optional<common::LoginAnswer> AskLogin(QWidget* parent, const common::LoginRequest& request)
{
    frmLogin dialog(request, parent);
    // Cancel and Escape both end in reject(), so either gives no answer.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.answer();
}

} // namespace data::view
