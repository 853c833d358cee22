#pragma once

#include <QImage>
#include <QString>

// The three word-processor documents, filled from the texts the screens show:
// the employment contract and the badge of a worker, the client card. Each
// returns the path of the new file in Temps (already handed to the desktop to
// open) and throws Office::OfficeError on a missing program, template or
// bookmark, leaving no file.
namespace Documents {

constexpr const char *ContractTemplate = "Трудовой_договор.docx";
constexpr const char *BadgeTemplate = "Бейдж.docx";
constexpr const char *ClientCardTemplate = "Карточка_клиента.docx";

// The worker card's texts as the contract takes them (dates as the date
// editors show them, empty when none).
struct ContractFields
{
    QString uchNum, fio, emplDate, passpSer, passpNum, passpDate, passpOrg;
};

// «"____" ____________ 2026 г.»: the date line left blank for a pen.
QString blankDateLine(int year);
QString printContract(const QString &programDir, const ContractFields &f, int currentYear);

// A full name split for the badge: the surname before the first blank, the
// first name up to the next blank, the patronymic the rest. A part with no
// blank after it is empty and the text stays: one word goes whole to the
// patronymic, two words give the surname and the patronymic.
struct BadgeName
{
    QString family, name, otch;
};
BadgeName splitBadgeName(const QString &fio);
QString printBadge(const QString &programDir, const QString &uchNum, const QString &fio, const QImage &photo);

// `map` null: "Нет карты" at the map's place.
QString printClientCard(const QString &programDir, const QString &client, const QString &adres, const QString &comms,
                        const QImage &map);

}   // namespace Documents
