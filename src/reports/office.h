#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

// What the spreadsheet and word-processor documents share: the constants of
// the office applications' published enumerations, the error a failed call
// raises, where templates and finished files live, and the hook that hands a
// finished file to the desktop.
namespace Office {

// Alignment (horizontal and vertical)
constexpr int xlCenter = -4108;
constexpr int xlLeft = -4131;
// Border weight and line style
constexpr int xlHairline = 1;
constexpr int xlThin = 2;
constexpr int xlMedium = 3;
constexpr int xlThick = 4;
constexpr int xlContinuous = 1;
constexpr int xlLineStyleNone = -4142;
// Border indexes
constexpr int xlEdgeLeft = 7;
constexpr int xlEdgeTop = 8;
constexpr int xlEdgeBottom = 9;
constexpr int xlEdgeRight = 10;
constexpr int xlInsideVertical = 11;
constexpr int xlInsideHorizontal = 12;
// Font colour: pure red (BGR 0x0000FF)
constexpr int RedColor = 255;
// Selection.GoTo kind: a bookmark
constexpr int wdGoToBookmark = -1;

// A call the document refused: a missing template, sheet or bookmark, a file
// that cannot be read or written, no program to open the result. what() is
// the message in UTF-8, so the guarded runner shows it as it is.
class OfficeError : public std::runtime_error
{
public:
    explicit OfficeError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The full name of a template: <program folder>/Шаблоны/<file name>.
// `programDir` may end with a separator or not.
QString templatePath(const QString &programDir, const QString &fileName);
// The folder finished documents go to: <program folder>/Temps.
QString tempsPath(const QString &programDir);

// Hands finished files to the desktop. Tests replace it.
struct Opener
{
    // Empty when a program is there for files ending in `suffix` ("xlsx",
    // "docx"); otherwise a sentence saying what is missing.
    std::function<QString(const QString &suffix)> missingProgram;
    // Opens the file with the desktop's open action; false when that failed.
    std::function<bool(const QString &path)> open;
};
// The desktop's: asks xdg-mime for a program (or finds LibreOffice on the
// path) and opens with QDesktopServices.
Opener desktopOpener();
// Replaces the opener for the whole program (tests); an empty struct puts the
// desktop's back.
void setOpener(const Opener &opener);
const Opener &opener();

// Writes a finished file: `<folder>/<title> <yyyy-MM-dd HH-mm-ss>.<suffix>`
// (" (2)", " (3)" ... added when that name is taken; characters a file name
// cannot hold replaced by "_"). The bytes go to a temporary file first and
// take the final name only when complete, so neither a half-written file nor
// an overwritten one is ever left. `write` fills the open file; it throws on
// failure. Returns the final path. Throws OfficeError.
QString writeNewFile(const QString &folder, const QString &title, const QString &suffix,
                     const std::function<void(const QString &tempPath)> &write);

}   // namespace Office
