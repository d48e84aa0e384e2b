#pragma once

#include "timing/TimingRecords.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class KindCellDelegate;
class ListRead;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class Recordset;
class RecordsetModel;
class StatusPanels;

// "Immissione risultati per batteria": the results of one heat of the event chosen in the
// programme, typed into the grid or copied from a recorded start, beside the starts of the
// meet's timing records and the records of the chosen start.
class frmRisultatiPerBatteria : public QWidget
{
    Q_OBJECT
public:
    static frmRisultatiPerBatteria& instance();
    static bool isLoaded();
    // Shows the window in the main window, running its opening steps when it is not open.
    static void mostra();

    // What "Grafica" hands to the scoreboard control window.
    struct PresetGrafica
    {
        QString gara, sessoGara, annoGara, categoriaGara, livelloGara, batteria;
        QString tipo; // "Serie" or "Batteria"
    };
    // The scoreboard windows, installed by the scoreboard subsystem; while unset their menu
    // items are disabled and "Grafica" does nothing.
    static void setApriControlloGrafica(std::function<void()> apri);
    static void setApriFinestraGrafica(std::function<void()> apri);
    static void setPresetGrafica(std::function<void(const PresetGrafica&)> preset);
    // The PC timing window; its menu item is disabled while unset.
    static void setApriRilevazioneTempi(std::function<void()> apri);

    void Form_Load();
    void caricaIscrizioni();
    void caricaStart();

    // Handlers.
    void grdProgramma_RowColChange();
    void cboBatteria_Click();
    void cboBattSu_Click();
    void cmdBattGiu_Click();
    void grdBatteria_HeadClick(int colIndex);
    void cmdSalva_Click();
    void cmdStampa_Click();
    void cmdStampaBatteria_Click();
    void grdCrono_RowColChange();
    void cmdGrafica_Click();
    void cmdCaricaTempi_Click();
    void cmdCaricaTempiF_Click();
    void cmdAggiorna_Click();
    void cmdEsci_Click();
    void mnuContrGraf_Click();
    void mnuFinGraf_Click();
    void mnuDigi_Click();
    void mnuAres_Click();
    void mnuCancCrono_Click();
    void mnuRilTempi_Click();

    // The three lists (tests and the timing windows read them).
    Recordset& programma() const { return *m_rsProgramma; }
    Recordset& iscrizioni() const { return *m_rsIscrizioni; }
    Recordset& start() const { return *m_rsCrono; }
    QString ordinamento() const { return ordinamentoIscrizioni; }
    // Stands the starts list on the start with this TimeStamp; with none given or none holding it,
    // on the newest start of the timing source chosen, `prima` being the start's ID the list stood
    // on before it was read again (TimingRecords::newestStart).
    void scegliStart(const QString& timeStamp, qint64 prima = 0);

    QMenuBar* menuBar = nullptr;
    QAction* mnuContrGraf = nullptr;
    QAction* mnuFinGraf = nullptr;
    QMenu* mnuConfig = nullptr;
    QAction* mnuDigi = nullptr;
    QAction* mnuAres = nullptr;
    QAction* mnuRilTempi = nullptr;
    QAction* mnudummy1 = nullptr;
    QAction* mnuCancCrono = nullptr;
    QTableView* grdProgramma = nullptr;
    QPlainTextEdit* txtCrono = nullptr;
    QTableView* grdCrono = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdStampaBatteria = nullptr;
    QLabel* Label24 = nullptr;
    QPushButton* cboBattSu = nullptr;
    QComboBox* cboBatteria = nullptr;
    QPushButton* cmdBattGiu = nullptr;
    QPushButton* cmdGrafica = nullptr;
    QPushButton* cmdCaricaTempiF = nullptr;
    QPushButton* cmdCaricaTempi = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAggiorna = nullptr;
    QPushButton* cmdEsci = nullptr;
    QTableView* grdBatteria = nullptr;
    StatusPanels* sbStato = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmRisultatiPerBatteria();
    ~frmRisultatiPerBatteria() override;
    void costruisci();
    void collega();
    void aggiornaMenuGrafica();
    // The timing source chosen in the menu: the console, or the ARES file of `fileAres`.
    TimingRecords::StartSource fonteScelta() const;
    void mostraFonteTempi();
    void rileggiProgramma();
    void carica(int kind);
    bool salvaRiga();
    void segnalaErrore(const QString& error);
    void aggiornaCopieStampate(int row);
    void stampa();
    // The kind of an editable column that holds no time.
    KindCellDelegate* cellaDiTipo(const QString& field);
    bool staffetta(int row) const;
    // The athlete code to store on an individual row: one the meet holds and the row's event does
    // not hold for another row.
    std::optional<QVariant> atletaPerRiga(const QString& code, int row) const;
    // A leg code typed into the row's leg cell `field`, by the one leg rule; nothing when refused.
    std::optional<QVariant> frazionePerRiga(const QString& field, const QString& code, int row) const;
    // The row's leg name after its leg cell `field` was committed.
    void nomeFrazionePerRiga(const QString& field, int row);
    // Whether the leg cell just judged holds another code than before (its name follows it).
    mutable bool m_frazioneCambiata = false;
    // The club and category of the athlete the code cell just took (they follow him into the row).
    mutable std::optional<std::pair<QString, QString>> m_atletaScelto;
    void societaPerRiga(int row);
    // Says so when the heat or lane typed into `field` of the row is held by another row.
    void corsiaCondivisa(const QString& field, const QVariant& formed, int row) const;
    // The row's name in a message.
    QString nomeRiga(int row) const;

    std::unique_ptr<Recordset> m_rsProgramma;
    std::unique_ptr<Recordset> m_rsIscrizioni;
    ListRead* m_listaBatteria = nullptr;
    std::unique_ptr<Recordset> m_rsCrono;
    RecordsetModel* m_modelProgramma = nullptr;
    RecordsetModel* m_modelIscrizioni = nullptr;
    RecordsetModel* m_modelCrono = nullptr;
    bool m_loaded = false;
    bool m_riempiBatterie = false;
    QString ordinamentoIscrizioni = QStringLiteral("Corsia");
    bool flagStampaBatteria = false;
};
