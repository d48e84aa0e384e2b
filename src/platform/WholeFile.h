#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// Every file the program writes goes through here, so what lies under a file's name is either
// the old file or the whole new one. The bytes go to a temporary file beside the target, straight
// to the disk (no buffer whose late flush could fail unseen), every write checked; the file is
// synced and closed, and only then renamed over the target. On any failure the temporary file
// goes and the target keeps every byte it held.
//
// A target the running user may not write is refused, as the system would refuse writing it in
// place (the rename itself asks only the folder). A target that is a symbolic link replaces the
// file the link names, the link left as it is. The temporary file's name is short and the same
// whatever the target's, so any name the system takes can be written; temporary files a killed
// run left behind are cleared the next time a file is written into their folder, never one that
// another running program of ours is still writing (each is locked until placed).
class WholeFile
{
public:
    explicit WholeFile(const QString& target);
    // A temporary file not placed is removed.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Appends the bytes to the temporary file, made on the first call. False once any write
    // failed; later calls then fail too.
    bool write(const QByteArray& bytes);
    // For a library that writes a file by its name: the temporary file, made empty. The library
    // writes it whole and closes it; its own result says whether it did. Empty on failure.
    QString temporaryPath();
    // Every byte on the disk: the temporary file synced and closed, every step checked. The target
    // is not touched.
    bool finish();
    // finish(), then the temporary file renamed over the target.
    bool place();

    QString target() const { return m_target; }
    // The failure in the operator's words, naming the target.
    QString error() const;

    // The whole file written and placed at once; false with *error set when it was not.
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // Whether a file may be written under this name, asked before anything is made: "" when it
    // may, else the failure in the operator's words (a link to nothing, a file not writable).
    static QString refusal(const QString& path);

    // Whether a file name is one of this writer's temporary files.
    static bool isTemporaryName(const QString& fileName);

private:
    bool create();
    void discard();
    // The file the target stands for (the target, or the file its link names), or empty when
    // it may not be written.
    QString destination() const;
    void unlock();

    QString m_target;
    QString m_destination; // the file replaced, once the temporary file is made
    QString m_temporary;
    std::unique_ptr<QFile> m_file; // open while bytes are written through this object
    bool m_failed = false;
    bool m_finished = false;
    int m_lock = -1; // held on the temporary file until it is placed or removed
};
