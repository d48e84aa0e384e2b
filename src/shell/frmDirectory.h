#pragma once

#include "shell/FilePickerFrame.h"

// The folder picker: drive and folder lists with a preview of the open folder's files that
// match the caller's pattern. Conferma hands the open folder back in `dirScelta` (without a
// trailing separator, a root keeps its own); Annulla hands back "".
class frmDirectory : public FilePickerFrame
{
    Q_OBJECT
public:
    static frmDirectory& instance();

    // Opening steps: the preview pattern, then the process's current folder and drive.
    void apri(const QString& pattern);

    void cmdConferma_Click();
    void cmdAnnulla_Click();

private:
    frmDirectory();
};

// Shows the folder picker modally with a preview pattern; the folder confirmed with a trailing
// separator, as the program keeps folders, or "" when cancelled.
QString scegliCartella(const QString& pattern);
