#pragma once
// Reading and writing files in one piece. Every file the program writes goes
// through writeWholeFile, writeWholeFiles or WholeFileHandOver, so it is written whole
// or not at all: a failed write leaves an existing file of that name untouched and no
// partial file behind.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSaveFile;

// Returns an empty string on success, otherwise the reason the write failed. A path
// that names something other than a regular file (a folder, a device, a pipe, or a
// link to one) is never replaced.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// Several files that belong together (a document and its reports): all are written
// to temporary files first, and only when every one is complete do they replace the
// files of their names, in the order given. A request to end the program (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT) that arrives meanwhile takes effect once they are all in
// place. Returns the index of the file that failed and the reason, or nothing.
struct WholeFileWrite {
    QString path;
    QByteArray bytes;
};
struct WholeFileFailure {
    std::size_t index = 0;
    QString reason;
};
std::optional<WholeFileFailure> writeWholeFiles(const std::vector<WholeFileWrite>& files);

// Reads a regular file opened read-only; on failure (a device or a pipe among them)
// returns nothing and the reason in *error. A file of more than `maxBytes` bytes
// (when given) is refused before it is read.
std::optional<QByteArray> readWholeFile(const QString& path, QString* error = nullptr,
                                        qint64 maxBytes = -1);

// The first `count` bytes of a regular file (all of a shorter one), with the file's
// size in *size; fails as readWholeFile does.
std::optional<QByteArray> readFileHead(const QString& path, qsizetype count, qint64* size,
                                       QString* error = nullptr);

// Holds back the signals that ask the program to end (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT) for its lifetime; one that arrived meanwhile is raised again at its end,
// with the handling the program had before.
class TerminationHeld {
public:
    TerminationHeld();
    ~TerminationHeld();
    TerminationHeld(const TerminationHeld&) = delete;
    TerminationHeld& operator=(const TerminationHeld&) = delete;
    // Whether such a signal is waiting: a long write may give up early.
    static bool requested();
};

// A file written by someone who takes only a file name (the printer's PDF writer),
// whole or not at all as writeWholeFile writes: the writer is given a name that leads
// to a temporary file beside the file (beside a link's final target; the link stays),
// and commit() puts it in place of the file. Where the file system allows, the
// temporary file has no name in the folder, so not even a killed program leaves one
// behind. A device or a pipe has no whole to keep: the writer writes into it
// directly, and it is never removed. Until the object ends, a request to end the
// program waits (TerminationHeld); a temporary file not committed is discarded first.
class WholeFileHandOver {
public:
    WholeFileHandOver();
    ~WholeFileHandOver();
    WholeFileHandOver(const WholeFileHandOver&) = delete;
    WholeFileHandOver& operator=(const WholeFileHandOver&) = delete;

    // Empty once the file `path` (or its temporary) is open for the writer, else the
    // reason.
    QString open(const QString& path);
    // The name under which the writer reaches what open() opened.
    QString writerPath() const;
    // Puts the temporary file in place of the file when `isWhole` (given it open for
    // reading) accepts it; empty on success, otherwise the reason, the old file as it
    // was. A device or a pipe is not read back.
    QString commit(const std::function<bool(QFile&)>& isWhole);

private:
    TerminationHeld m_held; // ends last
    std::unique_ptr<QSaveFile> m_temporary;
    QFile m_direct;
};
