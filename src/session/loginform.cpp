/*
 * The sign-in dialog: two line edits and a button feed SignIn::attempt, and on Accepted the user
 * goes into the data module's CurrentUser before the dialog is accepted. Enter moves from the
 * login field to the password field, Enter there or on the button signs in, and no button is
 * default. Each showing sets the focus and centres the window; any other outcome clears the
 * password and leaves the dialog open. The logo is painted at run time by logoPicture.
 */
#include "loginform.h"

#include "application.h"
#include "messages.h"
#include "signin.h"
#include "tdm.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TLogin_Frm::TLogin_Frm(TDM *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("Login_Frm"));
    setWindowTitle(QStringLiteral("Авторизация в системе \"Kvelar\""));
    setModal(true);

    FirmName_lbl = new QLabel(QStringLiteral("ООО \"Квелар-Стафф\""), this);
    FirmName_lbl->setObjectName(QStringLiteral("FirmName_lbl"));
    QFont f = FirmName_lbl->font();
    f.setBold(true);
    f.setPixelSize(19);
    FirmName_lbl->setFont(f);
    FirmName_lbl->setAlignment(Qt::AlignCenter);

    Login_edt = new QLineEdit(this);
    Login_edt->setObjectName(QStringLiteral("Login_edt"));
    Login_edt->setPlaceholderText(QStringLiteral("Имя пользователя"));
    Login_edt->setAccessibleName(QStringLiteral("Имя пользователя"));
    // The edit takes at most SignIn::MaxLoginLength characters, the same limit attempt checks.
    Login_edt->setMaxLength(SignIn::MaxLoginLength);

    Pass_edt = new QLineEdit(this);
    Pass_edt->setObjectName(QStringLiteral("Pass_edt"));
    Pass_edt->setPlaceholderText(QStringLiteral("Пароль"));
    Pass_edt->setAccessibleName(QStringLiteral("Пароль"));
    Pass_edt->setEchoMode(QLineEdit::Password);

    WorkerEdit_btn = new QPushButton(QStringLiteral("Войти"), this);
    WorkerEdit_btn->setObjectName(QStringLiteral("WorkerEdit_btn"));
    // Enter belongs to the fields: the dialog has no default button. Enter on
    // the focused button itself presses it (eventFilter).
    WorkerEdit_btn->setAutoDefault(false);
    WorkerEdit_btn->setDefault(false);
    // The filter below needs the button's key presses before the button handles them.
    WorkerEdit_btn->installEventFilter(this);

    Error_lbl = new QLabel(QStringLiteral("Введенные данные не верны. Попробуйте еще раз"), this);
    Error_lbl->setObjectName(QStringLiteral("Error_lbl"));
    Error_lbl->setWordWrap(true);
    Error_lbl->setStyleSheet(QStringLiteral("color: red;"));
    Error_lbl->setVisible(false);

    Logo_img = new QLabel(this);
    Logo_img->setObjectName(QStringLiteral("Logo_img"));
    Logo_img->setPixmap(logoPicture(64));
    Logo_img->setAccessibleName(QStringLiteral("Логотип"));

    auto *fields = new QVBoxLayout;
    fields->setSpacing(8);
    fields->addWidget(Login_edt);
    fields->addWidget(Pass_edt);
    fields->addWidget(Error_lbl);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Logo_img, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(WorkerEdit_btn, 0, Qt::AlignRight | Qt::AlignBottom);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(24, 18, 24, 14);
    main->setSpacing(12);
    main->addWidget(FirmName_lbl);
    main->addLayout(fields);
    main->addStretch(1);
    main->addLayout(bottom);

    WorkerEdit_btn->setMinimumWidth(110);
    setFixedSize(360, 260);

    connect(Login_edt, &QLineEdit::returnPressed, this, [this] { Pass_edt->setFocus(Qt::TabFocusReason); });
    connect(Pass_edt, &QLineEdit::returnPressed, this, &TLogin_Frm::WorkerEdit_btnClick);
    connect(WorkerEdit_btn, &QPushButton::clicked, this, &TLogin_Frm::WorkerEdit_btnClick);
}

bool TLogin_Frm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the button are taken; every other event goes on to QDialog's filter.
    if (watched == WorkerEdit_btn && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            WorkerEdit_btn->click();
            // Returning true stops the key here, so one Enter presses the button once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TLogin_Frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TLogin_Frm::FormShow()
{
    // A login already in the field puts the focus straight on the password.
    if (!Login_edt->text().isEmpty()) {
        Pass_edt->setFocus(Qt::OtherFocusReason);
    } else {
        Login_edt->setFocus(Qt::OtherFocusReason);
    }
    setWindowTitle(QStringLiteral("Авторизация в системе \"Brantel\""));
    // Centred over the main window when there is one, else on the screen.
    const QRect area = parentWidget() ? parentWidget()->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid()) { move(area.center() - rect().center()); }
}

void TLogin_Frm::WorkerEdit_btnClick()
{
    SignIn::Result res;
    // A failing database is shown in the standard error box; the window stays.
    if (!runGuarded([&] { res = SignIn::attempt(*m_dm, Login_edt->text(), Pass_edt->text()); })) { return; }
    switch (res.outcome) {
    case SignIn::Outcome::Accepted:
        // CurrentUser is set before accept(), so whoever reads it after the dialog closes accepted
        // finds it filled.
        m_dm->CurrentUser = res.user;
        accept();
        return;
    case SignIn::Outcome::Unusable:
        Msg::warning(QStringLiteral("Вход в систему"), res.message);
        break;
    case SignIn::Outcome::Wrong:
        Error_lbl->setVisible(true);
        break;
    }
    // Both refusals clear the password and return focus to it; the login stays for the next try.
    Pass_edt->clear();
    Pass_edt->setFocus(Qt::OtherFocusReason);
}

QPixmap TLogin_Frm::logoPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A blue rounded square with a white "K" and an orange bar under it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x40, 0x80));
    // For size 64 the corner radius is 11.52; the bar below spans x 11.52 to 52.48 at y 51.2, 4.48
    // high.
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    p.setBrush(QColor(0xF5, 0x9B, 0x23));
    p.drawRect(QRectF(s * 0.18, s * 0.80, s * 0.64, s * 0.07));
    QFont f;
    f.setBold(true);
    // 0.62 of 64 is 39.68, cut to a 39-pixel font; the text box is raised by 0.06 of the size and
    // 0.9 of it high, centring the letter at y 24.96 instead of 32.
    f.setPixelSize(static_cast<int>(s * 0.62));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, -s * 0.06, s, s * 0.9), Qt::AlignCenter, QStringLiteral("К"));
    return pm;
}
