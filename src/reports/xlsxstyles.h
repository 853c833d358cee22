#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The cell formats of a workbook (xl/styles.xml). The template's fonts,
// borders and formats stay as they are; a changed format is appended as a new
// record, and an equal record is used again instead of a second copy.
namespace Office {

// What a range operation changes in the format of a cell.
struct StyleChange
{
    // How one border side changes.
    struct Side
    {
        enum Kind : unsigned char { Keep, Weight, LineStyle } kind = Keep;
        int value = 0;
    };
    std::optional<bool> bold;
    std::optional<int> size;
    std::optional<int> colorBgr;
    std::optional<int> horizontal;   // xlCenter, xlLeft ...
    std::optional<int> vertical;
    std::optional<bool> wrap;
    std::array<Side, 4> sides{};   // left, right, top, bottom

    enum SideIndex { Left = 0, Right = 1, Top = 2, Bottom = 3 };
};

class StyleBook
{
public:
    // Throws OfficeError when the text is not a styles part.
    explicit StyleBook(const QByteArray &stylesXml);
    // The part with the appended records (the template's bytes when none).
    QByteArray toXml() const;
    bool changed() const { return m_changed; }

    // The format `xf` with `change` applied: an existing index when an equal
    // format is there, else a new one.
    int derive(int xf, const StyleChange &change);
    int xfCount() const { return int(m_xfs.items.size()); }

    // One child element of a record, kept as its XML text.
    struct Child
    {
        QString name;
        QString xml;
    };
    // A record: its attributes and child elements as written.
    struct Record
    {
        QList<std::pair<QString, QString>> attrs;
        QList<Child> children;
        QString attr(const QString &name) const;
        void setAttr(const QString &name, const QString &value);
        const Child *child(const QString &name) const;
        void setChild(const QString &name, const QString &xml, const QStringList &order);
        void removeChild(const QString &name);
    };

private:
    struct Section
    {
        QString tag;            // fonts, borders, cellXfs
        qsizetype start = -1;   // offsets of the whole element in the text
        qsizetype end = -1;
        QString openTag;              // the start tag as written
        std::vector<QString> items;   // each record's XML
        std::vector<std::optional<Record>> parsed;
        QHash<QString, int> byKey;   // serialized record -> first index
        bool grown = false;
    };
    const Record &record(Section &s, int index);
    int intern(Section &s, const QString &recordTag, const Record &r);
    static QString serialize(const QString &tag, const Record &r);
    int deriveNew(int xf, const StyleChange &change);
    void parseSection(Section &s);

    QString m_text;
    Section m_fonts, m_borders, m_xfs;
    QHash<QByteArray, int> m_deriveCache;   // (format, change) -> format
    bool m_changed = false;
};

}   // namespace Office
