#pragma once

#include "programme/EventCounts.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// "Creazione Finali": copies the fastest swimmers of the programme window's current event, by
// achieved time, into its final, its semi-final or another event typed here. Shown modal.
class frmCreazioneFinali : public QWidget
{
    Q_OBJECT
public:
    static frmCreazioneFinali& instance();

    // Fills the window from the source event (the programme window's current row).
    void Form_Load(const EventKey& source);

    void cmdSemiFinali_Click();
    void cmdFinali_Click();
    void cmdNuovaGara_Click();
    void cmdCreaNuovaGara_Click();
    void cmdAnnulla_Click();

    QString tempTipoFinali;

    QLabel* lblDescrizioneGara = nullptr;
    QComboBox* cboNumFinali = nullptr;
    QLabel* lblNumRiserve = nullptr;
    QComboBox* cboNumRiserve = nullptr;
    QPushButton* cmdSemiFinali = nullptr;
    QPushButton* cmdFinali = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdNuovaGara = nullptr;
    QComboBox* cboGara = nullptr;
    QComboBox* cboSessoGara = nullptr;
    QComboBox* cboCategoriaGara = nullptr;
    QComboBox* cboAnnoGara = nullptr;
    QComboBox* cboLivelloGara = nullptr;
    QPushButton* cmdCreaNuovaGara = nullptr;
    QPushButton* cmdAnnulla = nullptr;

private:
    frmCreazioneFinali();
    void creaFinali();
    void chiudi();

    EventKey m_source;
};
