#pragma once

#include "shell/FilePickerFrame.h"

// The file picker: lists the files of a folder that match `filtroFile` and hands the confirmed
// file back in `fileScelto` ("" when cancelled). It remembers the last drive and folder. It opens
// in the file list; Enter there, a double click or "Conferma" confirms the current file, and
// "Conferma" is unavailable while there is none.
class frmFile : public FilePickerFrame
{
    Q_OBJECT
public:
    static frmFile& instance();

    // Runs the opening steps: pattern, remembered drive and folder or the current ones.
    void apri();

    void cmdConferma_Click();
    void cmdAnnulla_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmFile();
};

// Sets the pattern, shows the file picker modally and returns the confirmed path ("" when
// cancelled); the callers' common steps.
QString scegliFile(const QString& pattern);
