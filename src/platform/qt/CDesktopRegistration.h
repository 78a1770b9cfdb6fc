// CDesktopRegistration: the desktop's entries for the program and its documents, written
// for one user.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// The Linux form of the shell registration: under a user's data folder ($XDG_DATA_HOME)
//   applications/quarlo.desktop: the program's menu entry, which opens the files it is
//     given and offers the program for its document types;
//   mime/packages/quarlo.xml: the document type application/x-quarlo-document (*.qro,
//     with the program's creator and type at the start of the file) and the sibling
//     program's documents, which the program reads (*.zb, *.zbl);
//   icons/hicolor/scalable/apps/quarlo.svg and .../mimetypes/application-x-quarlo-
//     document.svg: the icons, copied from the program's data folder (desktop/).
// Nothing is written outside that folder: a system-wide entry is the packager's, made
// with the user's consent. Each file is written whole beside its place and renamed over
// it, and only when its text differs from what is there. After writing or removing, the
// desktop's caches are brought up to date with update-mime-database and
// update-desktop-database on the user's folders where those tools are installed (their
// absence is not an error). No "new document" template is offered. Main thread.
class CDesktopRegistration {
public:
    static constexpr const char* kMimeType = "application/x-quarlo-document";
    static constexpr const char* kSiblingMimeType = "application/x-quarlo-sibling-document";

    explicit CDesktopRegistration(QString dataHome) : mDataHome(std::move(dataHome)) {}

    // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
    static QString DefaultDataHome();

    // The entries' texts for the program at the path.
    static QString MakeDesktopEntry(const QString& program);
    static QString MakeMimeInfo();

    // The files the registration writes, relative to the data folder.
    static QStringList GetEntryPaths();

    // Writes the entries for the program (an absolute path) with the icons of the data
    // folder. False, with the reason in error, when the program's path holds a control
    // character such as a line break (nothing is written), when a file cannot be written or
    // an icon is missing (the files written before stay).
    bool Register(const QString& program, const QString& dataFolder, QString* error = nullptr) const;
    // Removes the entries (those absent are no error). False, with the reason, when one
    // cannot be removed.
    bool Unregister(QString* error = nullptr) const;

private:
    QString mDataHome;
};
