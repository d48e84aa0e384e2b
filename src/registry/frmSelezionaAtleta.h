#pragma once

#include "platform/Database.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class RecordsetModel;

// The athlete picker: the athletes of one club, of one sex or both, from the meet's own
// registry or from the main registry. Everything goes in and out through the process-wide
// hand-over values: set selChiamante, selCodSoc, selSocieta, selSesso and selCodAtl, show it
// through Dialogs::showModal, then read selCodAtl (and, after a pick from the main registry,
// selCognome, selNome, selAnno and selSessoAtleta). A pick from the meet's registry sets
// selCognome and selNome to "", selAnno to 0 and selSessoAtleta to "".
class frmSelezionaAtleta : public QWidget
{
    Q_OBJECT
public:
    explicit frmSelezionaAtleta(QWidget* parent = nullptr);
    ~frmSelezionaAtleta() override;

    // The main registry file: Anagrafe.mdb in the registry folder, whatever its letter case.
    static QString fileAnagrafePrincipale();

    void optAnagrafeManifestazione_Click();
    void optAnagrafePrincipale_Click();
    // The pick of the list's row (a double click on it); a row out of the list picks nothing.
    void grdSelezionaAtleta_DblClick(int row);
    void cmdAnnulla_Click();

    // The listed rows (tests and callers read them; nothing else relies on them).
    const Recordset& elenco() const { return m_rows; }

    QTableView* grdSelezionaAtleta = nullptr;
    QLabel* lblCaption = nullptr;
    QRadioButton* optAnagrafeManifestazione = nullptr;
    QRadioButton* optAnagrafePrincipale = nullptr;
    QLabel* lblAnagrafe = nullptr;
    QPushButton* cmdAnnulla = nullptr;

private:
    void Form_Load();
    void elencaAtleti();
    void chiudi();

    QString m_codiceIniziale;
    Connection m_principale;
    Recordset m_rows;
    RecordsetModel* m_model = nullptr;
};
