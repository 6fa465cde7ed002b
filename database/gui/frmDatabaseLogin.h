// The login window: user name and password, the password masked behind asterisks unless the user
// shows it.
#pragma once

#include "database/Connection.h"

#include <QDialog>

class QLineEdit;
class QToolButton;

class TfrmDatabaseLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDatabaseLogin(QWidget* Parent = nullptr);
    void SetLogin(const TLogin& Login);
    TLogin Login() const;

private:
    void btnMaskClick();

    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QToolButton* btnMask;
};
