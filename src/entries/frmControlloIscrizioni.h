#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Controllo Risultati/Iscrizioni": counts the meet's individual entries and relay teams,
// deletes in one go the entries with neither a result nor a note, and prints its report box.
class frmControlloIscrizioni : public QWidget
{
    Q_OBJECT
public:
    static frmControlloIscrizioni& instance();

    void cmdCancellaTempiVuoti_Click();
    void cmdStampa_Click();
    void cmdEsci_Click();

    QCheckBox* chkTempiLimite = nullptr;
    QCheckBox* chkCategorie = nullptr;
    QCheckBox* chkDistanza50 = nullptr;
    QCheckBox* chkPrimatiRegionali = nullptr;
    QCheckBox* chkNonInProgramma = nullptr;
    QCheckBox* chkNumIscrizioni = nullptr;
    QCheckBox* chkStorico = nullptr;
    QPlainTextEdit* txtErrori = nullptr;
    QPushButton* cmdControlla = nullptr;
    QPushButton* cmdCancellaTempiVuoti = nullptr;
    QPushButton* cmdTempiStorico = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdEsci = nullptr;
    QLabel* lblNumIscrizioniA = nullptr;
    QLabel* lblNumIscrizioniS = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmControlloIscrizioni();
    void Form_Load();
    bool m_loaded = false;
};
