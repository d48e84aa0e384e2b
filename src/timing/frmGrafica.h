#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// The full-screen scoreboard: it re-reads the table `Grafica` on its timer and shows ten lines
// at a time; at every activation it saves its picture, then closes when a write asked for it.
class frmGrafica : public QWidget
{
    Q_OBJECT
public:
    static frmGrafica& instance();
    // Shows the window maximised (loading it when closed), or activates the open one.
    static void mostra();
    bool isLoaded() const { return m_loaded; }

    // The picture file in the start-up folder.
    static QString filePicture();

    void Form_Load();
    void Form_Activate();
    void Timer1_Timer() { aggiornaGrafica(); }
    void lblEsci_Click();
    void lblMinimizza_Click();
    void aggiornaGrafica();
    // Writes the window as shown to the picture file; false when it could not be written.
    bool salvaFinestra();

    QLabel* lblTitolo = nullptr;
    QLabel* lblBatteria = nullptr;
    QLabel* lblCorsia = nullptr;
    QLabel* lblProgressivo[10] = {};
    QLabel* LblCognomeNome[10] = {};
    QLabel* lblSocieta[10] = {};
    QLabel* lblTempo[10] = {};
    QLabel* lblEsci = nullptr;
    QLabel* lblMinimizza = nullptr;
    QTimer* Timer1 = nullptr;
    int paginaGrafica() const { return m_pagina; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmGrafica();

    bool m_loaded = false;
    bool m_attivazionePendente = false;
    int m_pagina = 1;
    bool m_letta = false;       // a refresh has read the meet since the window was loaded
    bool m_bloccoDetto = false; // the refreshes' failure was told; again only after one reads
    QString tempoPrecedente;
};
