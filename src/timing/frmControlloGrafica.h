#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QAction;

// Where the operator chooses what the scoreboard shows: an event, optionally a heat, and the
// line-up by lane or an arrival order. Each choice rewrites the whole table `Grafica`, which
// the scoreboard window reads on its timer.
class frmControlloGrafica : public QWidget
{
    Q_OBJECT
public:
    static frmControlloGrafica& instance();
    // Shows the window as a child of the main window (loading it when closed) and gives it
    // the focus; an open window comes to the front.
    static void mostra();
    bool isLoaded() const { return m_loaded; }

    // Sets the boxes from another window, in this order: event, sex, year, category, level,
    // heat, heat type. A value missing from a box's list is added to it and chosen; an empty
    // value leaves the box without a choice.
    void preset(const QString& gara, const QString& sesso, const QString& anno, const QString& categoria,
                const QString& livello, const QString& batteria, const QString& tipo);

    void Form_Load();
    void cmdVisualizzaGara_Click();
    void cmdBatteria_Click();
    void cmdOrdineArrivoComp_Click();
    void cmdCancella_Click();
    void cmdEsci_Click();
    void mnuGrafica2_Click();

    QComboBox* cboGara = nullptr;
    QComboBox* cboSessoGara = nullptr;
    QComboBox* cboCategoriaGara = nullptr;
    QComboBox* cboAnnoGara = nullptr;
    QComboBox* cboLivelloGara = nullptr;
    QComboBox* cboTipo = nullptr;
    QComboBox* cboBatteria = nullptr;
    QComboBox* cboIntervallo = nullptr;
    QPushButton* cmdBatteria = nullptr;
    QPushButton* cmdVisualizzaGara = nullptr;
    QPushButton* cmdCancella = nullptr;
    QPushButton* cmdOrdineArrivoComp = nullptr;
    QPushButton* cmdEsci = nullptr;
    QLabel* lblTipoSesso = nullptr;
    QLabel* lblCategoriaAnno = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuControlloGrafica2 = nullptr;
    QAction* mnuGrafica2 = nullptr;

    // Blanks every row of `Grafica` (the table first gets the rows it lacks); false when the
    // database refused.
    static bool pulisciGrafica();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmControlloGrafica();
    void buildControls();
    static void scegli(QComboBox* box, const QString& value);

    bool m_loaded = false;
    // "Batteria" while a line-up by lane is being written.
    QString modoGrafica;
};
