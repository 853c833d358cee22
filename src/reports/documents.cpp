/*
 * Fills Word templates through the Office wrapper. Each print function opens a new document from a
 * template under programDir. It then jumps to named bookmarks and types the values there, parks
 * the cursor at the "End" bookmark, and shows Word with a window caption, returning what
 * setVisible returns. The bookmarks in each template decide where every value lands. A value that
 * is skipped leaves the template's own text in place.
 */
#include "documents.h"

#include "wordprocessor.h"

namespace Documents {

namespace {

using Office::wdGoToBookmark;

// Moves the selection to the bookmark, then types the text at that selection.
void typeAt(Office::Word &word, const char *bookmark, const QString &text)
{
    word.Selection().GoTo(wdGoToBookmark, QString::fromLatin1(bookmark));
    word.Selection().TypeText(text);
}

}   // namespace

// The year is padded to four digits, e.g. 987 gives "0987".
QString blankDateLine(int year) { return QStringLiteral("\"____\" ____________ %1 г.").arg(year, 4, 10, QLatin1Char('0')); }

QString printContract(const QString &programDir, const ContractFields &f, int currentYear)
{
    Office::Word word(programDir);
    word.Documents().Add(Office::templatePath(programDir, QString::fromUtf8(ContractTemplate)));
    typeAt(word, "UchNum", f.uchNum);
    typeAt(word, "FIO", f.fio);
    typeAt(word, "FIO2", f.fio);
    typeAt(word, "FIO3", f.fio);
    // An empty employment date prints the blank date line with the current year; otherwise the
    // date followed by " г.".
    typeAt(word, "Empl_Date", f.emplDate.isEmpty() ? blankDateLine(currentYear) : f.emplDate + QStringLiteral(" г."));
    // An empty passport field leaves the template's text at its bookmark.
    if (!f.passpSer.isEmpty()) { typeAt(word, "Pasp_ser", f.passpSer); }
    if (!f.passpNum.isEmpty()) { typeAt(word, "Pasp_Num", f.passpNum); }
    if (!f.passpDate.isEmpty()) { typeAt(word, "Pasp_date", f.passpDate + QStringLiteral(" г.")); }
    if (!f.passpOrg.isEmpty()) { typeAt(word, "Pasp_Org", f.passpOrg); }
    word.Selection().GoTo(wdGoToBookmark, QStringLiteral("End"));
    return word.setVisible(true, QStringLiteral("Трудовой договор ") + f.fio);
}

// Splits at the first two spaces. "A B C D" gives family "A", name "B" and patronymic "C D".
// Without a space left, take returns empty and leaves the text: "A B" gives family "A", name
// empty, patronymic "B". "A" alone gives only a patronymic "A".
BadgeName splitBadgeName(const QString &fio)
{
    BadgeName b;
    QString rest = fio;
    auto take = [&rest] {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank < 0) { return QString(); }
        const QString part = rest.left(blank);
        rest.remove(0, blank + 1);
        return part;
    };
    b.family = take();
    b.name = take();
    b.otch = rest;
    return b;
}

QString printBadge(const QString &programDir, const QString &uchNum, const QString &fio, const QImage &photo)
{
    Office::Word word(programDir);
    word.Documents().Add(Office::templatePath(programDir, QString::fromUtf8(BadgeTemplate)));
    typeAt(word, "UchNum", uchNum);
    const BadgeName n = splitBadgeName(fio);
    typeAt(word, "Family", n.family);
    typeAt(word, "Name", n.name);
    // The patronymic is typed only when not empty, while family and name are typed even when
    // empty.
    if (!n.otch.isEmpty()) { typeAt(word, "Otch", n.otch); }
    word.Selection().GoTo(wdGoToBookmark, QStringLiteral("FOTO"));
    // The photo is pasted at the FOTO bookmark before the cursor moves on to End.
    word.Selection().Paste(photo);
    word.Selection().GoTo(wdGoToBookmark, QStringLiteral("End"));
    return word.setVisible(true, QStringLiteral("Бейдж ") + fio);
}

QString printClientCard(const QString &programDir, const QString &client, const QString &adres, const QString &comms,
                        const QImage &map)
{
    Office::Word word(programDir);
    word.Documents().Add(Office::templatePath(programDir, QString::fromUtf8(ClientCardTemplate)));
    typeAt(word, "Client", client);
    typeAt(word, "Adres", adres);
    typeAt(word, "Comms", comms);
    word.Selection().GoTo(wdGoToBookmark, QStringLiteral("Map"));
    // With a null map, "Нет карты" is typed at the Map bookmark instead of a picture.
    if (!map.isNull()) {
        word.Selection().Paste(map);
    } else {
        word.Selection().TypeText(QStringLiteral("Нет карты"));
    }
    word.Selection().GoTo(wdGoToBookmark, QStringLiteral("End"));
    return word.setVisible(true, QStringLiteral("Карточка клиента ") + client);
}

}   // namespace Documents
