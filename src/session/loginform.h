#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// The sign-in window: closes accepted only after a successful sign-in, with
// the data module's CurrentUser filled.
class TLogin_Frm : public QDialog
{
    Q_OBJECT
public:
    explicit TLogin_Frm(TDM *dm, QWidget *parent = nullptr);

    QLabel *FirmName_lbl = nullptr;
    QLineEdit *Login_edt = nullptr;
    QLineEdit *Pass_edt = nullptr;
    QPushButton *WorkerEdit_btn = nullptr;
    QLabel *Error_lbl = nullptr;
    QLabel *Logo_img = nullptr;

    // Signs in with the two fields (the button, or Enter in the password field).
    void WorkerEdit_btnClick();

    // The firm's logo, drawn by the program.
    static QPixmap logoPicture(int size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    TDM *m_dm;
};
