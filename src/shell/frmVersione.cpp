/*
 * Shows the program's release notes, newest version first, as fixed text in a read-only box of a
 * window created once and reused.
 */
#include "shell/frmVersione.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Plain text with line breaks, decoded as UTF-8 when the window is built.
const char* const kReleaseNotes =
    "Vers. 20.02.00\n"
    "- Elenco manifestazioni: le manifestazioni di versioni precedenti sono elencate senza \"*\".\n"
    "- Nuova manifestazione: il codice accetta solo lettere, cifre, - e _.\n"
    "- Configurazione: durate di default delle batterie per ogni distanza.\n"
    "\n"
    "Vers. 20.01.00\n"
    "- Intervallo di rilevamento dei passaggi (50 o 100 m) nei dati della manifestazione.\n"
    "- Percentuale di assenti nel calcolo degli atleti previsti.\n"
    "\n"
    "Vers. 19.01.00\n"
    "- Import iscrizioni e risultati dai file della federazione.\n"
    "- Classifica per società della manifestazione e cumulativa.\n";

} // namespace

frmVersione& frmVersione::instance()
{
    // Created on the first call and never deleted here, so every opening shows the same window.
    static frmVersione* w = new frmVersione();
    return *w;
}

frmVersione::frmVersione()
{
    setObjectName(QStringLiteral("frmVersione"));
    setWindowTitle(QStringLiteral("Aggiornamenti"));
    txtNote = new QPlainTextEdit(this);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setReadOnly(true);
    // The scroll bar stays visible even when the notes fit.
    txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNote->setPlainText(QString::fromUtf8(kReleaseNotes));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(txtNote);
    setMinimumSize(520, 320);
}
