#pragma once

#include "office.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A word-processor document built in memory from a .docx template and written
// out once as a new .docx file:
//
//   Office::Word word(tdm.PRGDIR);
//   word.Documents().Add(Office::templatePath(tdm.PRGDIR, "Бейдж.docx"));
//   word.Selection().GoTo(Office::wdGoToBookmark, QStringLiteral("UchNum"));
//   word.Selection().TypeText(uchNum);
//   word.Selection().GoTo(Office::wdGoToBookmark, QStringLiteral("FOTO"));
//   word.Selection().Paste(photo);
//   word.Selection().GoTo(Office::wdGoToBookmark, QStringLiteral("End"));
//   QString file = word.setVisible(true, QStringLiteral("Бейдж ") + fio);
//
// Every failing call throws Office::OfficeError.
namespace Office {

class Word;
struct DocumentData;

class Document
{
public:
    ~Document();
    QString TemplatePath() const;
    // The bookmarks of the document, in the order they start.
    QStringList Bookmarks() const;
    bool HasBookmark(const QString &name) const;
    // Writes the document as a new file in `folder` named after `title` with a
    // time stamp (Office::writeNewFile); returns its path. Opens nothing.
    QString SaveCopy(const QString &folder, const QString &title);

private:
    friend class DocumentCollection;
    friend class WordSelection;
    explicit Document(const QString &templatePath);
    std::unique_ptr<DocumentData> m_data;
};

class DocumentCollection
{
public:
    // A new document from the template (read at once; the template is never
    // written). A missing or unreadable template throws. The new document is
    // the active one.
    Document &Add(const QString &templatePath);
    Document &operator()(int index);   // from 1
    int Count() const { return int(m_docs.size()); }

private:
    friend class Word;
    explicit DocumentCollection(Word *app) : m_app(app) {}
    Word *m_app;
    std::vector<std::unique_ptr<Document>> m_docs;
};

// Where typing goes in the active document.
class WordSelection
{
public:
    // Moves to the bookmark (kind wdGoToBookmark): text typed next goes where
    // the bookmark starts and replaces what the bookmark encloses. An unknown
    // bookmark throws and leaves the selection where it was.
    void GoTo(int what, const QString &name);
    // Inserts the text with the formatting found at that place; a line break
    // ("\n" or "\r\n") starts a new line, a tab stays a tab. Typing again goes
    // on after the text typed.
    void TypeText(const QString &text);
    // Inserts the picture (stored as PNG) at the selection, shrunk to fit the
    // table cell or the page width it lands in, never enlarged. A null image
    // inserts nothing.
    void Paste(const QImage &picture);

private:
    friend class Word;
    explicit WordSelection(Word *app) : m_app(app) {}
    Word *m_app;
};

// A new, invisible word processor. Creating it checks that the desktop has a
// program for .docx files and throws "<what is missing>, ProgID:
// "Word.Application"" otherwise.
class Word
{
public:
    explicit Word(const QString &programDir);
    ~Word();
    Word(const Word &) = delete;
    Word &operator=(const Word &) = delete;

    DocumentCollection &Documents() { return m_docs; }
    WordSelection &Selection() { return m_selection; }
    Document &ActiveDocument();

    // Making it visible finishes the document: the active document is written
    // to the program folder's Temps under `title` (the template's name when
    // empty) with a time stamp, then opened with the desktop's open action.
    // Returns the file's path (empty for false). Throws when the file cannot
    // be written or opened.
    QString setVisible(bool visible, const QString &title = QString());
    QString FileName() const { return m_file; }

private:
    friend class WordSelection;
    friend class DocumentCollection;
    QString m_programDir;
    DocumentCollection m_docs{this};
    WordSelection m_selection{this};
    Document *m_active = nullptr;
    QString m_file;
};

}   // namespace Office
