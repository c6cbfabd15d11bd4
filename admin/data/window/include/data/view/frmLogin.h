// The login box of the data connections as a Qt dialog: a data source
// chosen from a list (cmbDataSource, left out when the request offers
// none), a user id (txtUserId) and a password typed behind asterisks
// (txtPassword), OK and Cancel. The window that implements
// common::UserInterface::loginBox for the administrator shows it.
//
// Texts are code page 1252 on the model's side and converted here.
#pragma once

#include "common/UserInterface.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;

namespace data::view {

class frmLogin : public QDialog {
    Q_OBJECT

public:
    explicit frmLogin(const common::LoginRequest& request, QWidget* parent = nullptr);

    // What is chosen and typed now.
    common::LoginAnswer answer() const;

private:
    QComboBox* dataSources_ = nullptr; // null when no list is offered
    QLineEdit* userId_ = nullptr;
    QLineEdit* password_ = nullptr;
};

// Shows the login box modally over `parent`: the answer, or none when it
// was cancelled.
std::optional<common::LoginAnswer> AskLogin(QWidget* parent, const common::LoginRequest& request);

} // namespace data::view
