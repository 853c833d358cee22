/*
 * Reads a name=value file, detects its encoding, and keeps each line's raw bytes so that lines
 * left untouched are written back unchanged. setValue marks the lines it replaces or adds, and
 * save re-encodes only those lines. load must come first, because it sets the path, encoding and
 * line end that save uses.
 */
#include "kvelarconfig.h"

#include "dberror.h"
#include "win1251.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The UTF-8 byte order mark: it is stripped on load and written again on save when the file had
// it.
const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = dec.decode(bytes);
    Q_UNUSED(s);
    // A stateless decoder flags any invalid sequence in the whole buffer.
    return !dec.hasError();
}

bool hasNonAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        // A file that is pure ASCII stays Win1251, since both encodings read its bytes the same
        // way.
        if (static_cast<unsigned char>(c) >= 0x80) { return true; }
    }
    return false;
}

QString nameOf(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    // A line without '=' has an empty name and matches no name passed in; the name is the text
    // before the first '='.
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

}   // namespace

void KvelarConfig::load(const QString &path)
{
    QFile f(path);
    if (!f.exists()) {
        throw DbError(QStringLiteral("Не удается открыть файл \"%1\". Файл не найден.").arg(QDir::toNativeSeparators(path)));
    }
    if (!f.open(QIODevice::ReadOnly)) {
        throw DbError(QStringLiteral("Не удается открыть файл \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    }
    // A configuration is a few lines; a file that goes on (a link to a device,
    // a log put in its place) is refused instead of being read without end.
    QByteArray bytes = f.read(MaxSize + 1);
    if (f.error() != QFileDevice::NoError) {
        throw DbError(
            QStringLiteral("Не удается прочитать файл \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    }
    // Reading MaxSize+1 bytes tells a file of exactly MaxSize bytes, which is accepted, from a
    // larger one.
    if (bytes.size() > MaxSize) {
        throw DbError(QStringLiteral("Не удается прочитать файл \"%1\". Файл настроек не может быть больше 1 МБ.")
                          .arg(QDir::toNativeSeparators(path)));
    }
    // State is replaced only after every check has passed, so a load that throws keeps the
    // previous content.
    m_path = path;
    m_lines.clear();
    if (bytes.startsWith(Utf8Bom)) {
        m_encoding = Encoding::Utf8Bom;
        bytes.remove(0, Utf8Bom.size());
    } else if (hasNonAscii(bytes) && isValidUtf8(bytes)) {
        m_encoding = Encoding::Utf8;
    } else {
        m_encoding = Encoding::Win1251;
    }
    // One CRLF anywhere makes save end every line with CRLF.
    m_crlf = bytes.contains("\r\n");
    if (bytes.isEmpty()) { return; }
    // The final line end is dropped so it does not create an empty last line; "a=1\nb=2\n" gives
    // two lines, and save adds a line end after each.
    if (bytes.endsWith('\n')) { bytes.chop(1); }
    for (QByteArray raw : bytes.split('\n')) {
        if (raw.endsWith('\r')) { raw.chop(1); }
        m_lines.append({raw, decode(raw), false});
    }
}

void KvelarConfig::save() const
{
    QByteArray out;
    if (m_encoding == Encoding::Utf8Bom) { out += Utf8Bom; }
    const QByteArray eol = m_crlf ? QByteArray("\r\n") : QByteArray("\n");
    for (const Line &l : m_lines) {
        // Unchanged lines go back byte for byte, even when they would not decode cleanly.
        out += l.changed ? encode(l.text) : l.raw;
        out += eol;
    }
    // QSaveFile writes elsewhere and replaces the file only on commit, so a failed write leaves
    // the old file in place.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        throw DbError(
            QStringLiteral("Не удается записать файл \"%1\". %2").arg(QDir::toNativeSeparators(m_path), f.errorString()));
    }
}

QStringList KvelarConfig::lines() const
{
    QStringList r;
    for (const Line &l : m_lines) { r << l.text; }
    return r;
}

int KvelarConfig::indexOf(const QString &name) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        // The first match wins; later lines with the same name are never read or changed.
        if (nameOf(m_lines.at(i).text).compare(name, Qt::CaseInsensitive) == 0) { return i; }
    }
    return -1;
}

QString KvelarConfig::value(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0) { return QString(); }
    const QString &t = m_lines.at(i).text;
    // The value is everything after the first '=', untrimmed: "Name = x" gives " x".
    return t.mid(t.indexOf(QLatin1Char('=')) + 1);
}

bool KvelarConfig::contains(const QString &name) const { return indexOf(name) >= 0; }

void KvelarConfig::setValue(const QString &name, const QString &value)
{
    const int i = indexOf(name);
    // An empty value removes only the first matching line.
    if (value.isEmpty()) {
        if (i >= 0) { m_lines.removeAt(i); }
        return;
    }
    if (i >= 0) {
        // The rebuilt line loses its original spacing and takes the caller's spelling of the name.
        m_lines[i] = {QByteArray(), name + QLatin1Char('=') + value, true};
    } else {
        m_lines.append({QByteArray(), name + QLatin1Char('=') + value, true});
    }
}

QString KvelarConfig::decode(const QByteArray &bytes) const
{
    return m_encoding == Encoding::Win1251 ? Win1251::decode(bytes) : QString::fromUtf8(bytes);
}

QByteArray KvelarConfig::encode(const QString &text) const
{
    // Win1251::encode refuses (naming it) a character the code page cannot hold.
    return m_encoding == Encoding::Win1251 ? Win1251::encode(text) : text.toUtf8();
}
