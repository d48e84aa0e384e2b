/*
 * Runs the registry import for the open meet. The user picks a file and must answer two
 * confirmations. A RegistryImport job then runs with the shared progress window. When the outcome
 * changed the tables, the shared club and athlete recordsets and every open record window re-read
 * their rows, and a box finally reports the outcome's message.
 */
#include "registry/ImportAnagrafiche.h"

#include "platform/Dialogs.h"
#include "registry/RecordFrame.h"
#include "registry/RegistryImport.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmFile.h"

namespace {
const QString kTitle = QStringLiteral("Caricamento anagrafiche");

void report(const QString& text)
{
    Dialogs::msgBox(text, Dialogs::Buttons::OK, Dialogs::Icon::Information, kTitle);
}

bool confirmed()
{
    // First question: any answer other than Yes stops the import.
    if (Dialogs::msgBox(QStringLiteral("Cancellazione atleti e società esistenti?  "), Dialogs::Buttons::YesNo,
                        Dialogs::Icon::Question, QString(), 1) != Dialogs::Answer::Yes)
        return false;
    const QString second = QStringLiteral("Atleti e società esistenti verranno CANCELLATI ") + QStringLiteral("\n\n") +
                           QStringLiteral("e sostituite dalle nuove anagrafiche caricate.") + QStringLiteral("\n\n") +
                           QStringLiteral("Confermi?");
    // Second question: only OK goes on, so Cancel or closing the box stops the import.
    return Dialogs::msgBox(second, Dialogs::Buttons::OKCancel, Dialogs::Icon::Exclamation, QString(), 1) ==
           Dialogs::Answer::OK;
}
} // namespace

void importaAnagrafiche()
{
    const QString path = scegliFile(QStringLiteral("*.lsq"));
    // A cancelled file choice returns silently, while a refused confirmation is reported below.
    if (path.isEmpty())
        return;
    if (!confirmed()) {
        report(QStringLiteral("Importazione annullata"));
        return;
    }
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();
    RegistryImport job(deOrvex::Manifestazione());
    const RegistryImport::Outcome outcome = job.run(path, &progress);
    // The progress window is ended before the lists are refreshed and before the report box
    // appears.
    progress.end();
    if (outcome.changed()) {
        // The shared lists and the open record windows would still show the rows just replaced.
        for (const char* name : {"rsSocietaMan", "rsAtletiMan"}) {
            // Only the named shared recordsets that are open are re-queried; closed ones read
            // fresh rows when they are next opened.
            Recordset& r = deOrvex::rs(QString::fromUtf8(name));
            if (r.isOpen())
                r.requery();
        }
        // Open record windows are refreshed after the shared lists; a window in the middle of a
        // row waits until that row is saved or dropped.
        RecordFrame::tablesReplaced();
    }
    // The message is shown whether or not anything changed.
    report(outcome.message);
}
