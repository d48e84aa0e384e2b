#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class Lamp;
class LogView;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class SerialLine;
namespace MasterProtocol {
struct Piece;
}

// The serial link with the Digitech MASTER timing console: polls it, stores the starts, resets
// and touch times it reports as timing records of the open meet, and shows the raw dialogue
// (monitor) and the events received. Records arrive only while the window is open.
class frmDigitechMaster : public QWidget
{
    Q_OBJECT
public:
    static frmDigitechMaster& instance();
    // Shows the window as a child of the main window, running its opening steps when it is
    // not open; an open window comes to the front.
    static void mostra();
    bool isLoaded() const { return m_loaded; }

    // The line each opening uses (tests and benchmarks give a fake one).
    using LineFactory = std::function<std::unique_ptr<SerialLine>()>;
    static void setLineFactory(LineFactory factory);

    // Handlers of the controls, the timer and the line.
    void Form_Load();
    void cboPorta_Click();
    void cboSetting_Click();
    void cboPolling_Click();
    void Timer1_Timer();
    void MSComm1_OnComm();
    void cmdRitMarker_Click();
    void cmdCancella_Click();
    void cmdRitrasmissione_Click();
    void cmdStampa_Click();
    void cmdEsci_Click();

    // The two logs as kept, every line ended by CR LF.
    QString testoMonitor() const;
    QString testoEventi() const;
    SerialLine* linea() const { return m_line.get(); }

    QGroupBox* fraConnessione = nullptr;
    QComboBox* cboPorta = nullptr;
    QComboBox* cboSetting = nullptr;
    QComboBox* cboPolling = nullptr;
    Lamp* lampPORT = nullptr;
    Lamp* lampDSR = nullptr;
    Lamp* lampCD = nullptr;
    Lamp* lampCTS = nullptr;
    Lamp* lampRS232OK = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPlainTextEdit* txtCrono = nullptr;
    QPushButton* cmdRitMarker = nullptr;
    QPushButton* cmdCancella = nullptr;
    QPushButton* cmdRitrasmissione = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* cmdCancellaMaster = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmDigitechMaster();
    ~frmDigitechMaster() override;
    void buildControls();
    void apriPorta(bool showError = true);
    void inviaComando(const char* command);
    void inviaPolling();
    void inviaComandoC();
    void elaboraBuffer();
    void elaboraMessaggio(const MasterProtocol::Piece& pezzo);
    void chiudiMessaggio();
    void aggiornaSpie();
    void linkLost();
    void scriviEventi(const QString& lines);
    void scriviMonitor(const QString& text);
    void mostraLog();

    std::unique_ptr<SerialLine> m_line;
    bool m_loaded = false;
    QString statoEdit;
    QString bufferRicezione;
    QString messaggio;
    QString timeStampCorrente = QStringLiteral("00:00.00");
    bool startInCorso = false;
    // The CR of the last message was the last character read: an LF opening the next read is its.
    bool m_lfAtteso = false;
    // The link was lost: each tick tries the port again, without a box.
    bool m_riconnetti = false;
    std::unique_ptr<LogView> m_monitor;
    std::unique_ptr<LogView> m_eventi;
    // Handling the messages of one read: the logs reach their boxes at its end.
    bool m_inLettura = false;
    bool m_bloccoDetto = false; // a message stopped by a held file was told; again once one is stored
    // The current race's start was not stored: its touches and resets are not either, so no part
    // of it sits where no window shows it, and a full retransmission brings it back whole.
    bool m_startNonRegistrato = false;
    bool m_startInLettura = false; // the read's transaction holds the current race's start
    // A start has come since the window opened; touches before it were told once.
    bool m_startVisto = false;
    bool m_senzaStartDetto = false;
    // Messages whose record the read's transaction holds, in case it cannot be committed.
    QStringList m_registrati;
};
