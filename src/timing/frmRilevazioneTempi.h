#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SerialLine;

// "Rilevamento tempi": times one heat on the PC from the timing input module (or, in test
// mode, from its own buttons) and records the start and each lane's touches as timing records
// of the open meet.
class frmRilevazioneTempi : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCorsie = 8;
    static constexpr int kMaxTocchi = 40;

    frmRilevazioneTempi();
    ~frmRilevazioneTempi() override;

    // Shows the one window in the main window, loading it when it is not open.
    static void mostra();
    // The open window, or nullptr.
    static frmRilevazioneTempi* aperta();

    // What the window runs on; tests give a fake line, a clock of their own and a shorter wait.
    using LineFactory = std::function<std::unique_ptr<SerialLine>()>;
    static void setLineFactory(LineFactory factory);
    // Monotonic milliseconds: the running clock and the reply deadline.
    static void setOrologio(std::function<qint64()> ms);
    // The time of day of a start.
    static void setOra(std::function<QDateTime()> ora);
    // How long a poll waits for the module's reply.
    static void setAttesaRisposta(int ms);

    void Form_Load();
    void Connect_Click();
    void inizializzaModulo();
    void Timer1_Timer();
    void avviaCronometro();
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdCorsia_Click(int corsia);
    void cmdSalva_Click();
    void cmdAnnulla_Click();
    void cmdReset_Click();
    void cmdTest_Click();
    void cmdEsci_Click();

    SerialLine* linea() const { return m_line.get(); }
    int contaConnessioniValore() const { return contaConnessioni; }
    int contaTimeOutValore() const { return contaTimeOut; }
    bool inTest() const { return modoTest; }
    // The TimeStamp the start is saved under.
    QString timeStampPartenza() const { return m_timeStamp; }

    QPushButton* Connect = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* portNumber = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdTest = nullptr;
    QPushButton* cmdEsci = nullptr;
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtTempo = nullptr;
    std::array<QPushButton*, kCorsie + 1> cmdCorsia{};
    std::array<QLineEdit*, kCorsie + 1> txtPin{};
    std::array<QLabel*, kCorsie + 1> lblVasca{};
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    // The timer's tick: the poll, unless a wait's poll has run since the last tick was due.
    void tickDelTimer();
    void stato(const QString& text, const QColor& colour);
    bool statoRosso() const;
    // One poll of the module and what it shows; `inAttesa`: run inside a wait for a file, where
    // a reconnection is left to the timer's next tick.
    void sonda(bool inAttesa);
    void leggiCorsie(quint8 portaA);
    void coloraCorsia(int corsia, bool premuta);
    // A touch of the lane at the clock's present text; false past the lane's last touch.
    bool registraTocco(int corsia);
    qint64 decimiTrascorsi() const;
    void abilitaCorsie(bool on);

    std::unique_ptr<SerialLine> m_line;
    int flagConnesso = 0;
    int contaConnessioni = 0;
    int contaTimeOut = 0;
    bool modoTest = false;
    bool m_riconnetti = false; // a poll inside a wait missed its reply: the next tick reconnects
    bool cronoAvviato = false;
    bool partenzaAbilitata = true;
    qint64 inizioCrono = 0;
    quint8 portaA = 0xFF;
    std::array<int, kCorsie + 1> statoCorsie{};
    std::array<qint64, kCorsie + 1> ultimoTocco{};
    std::array<int, kCorsie + 1> conteggio{};
    QString tempiCorsie[kCorsie + 2][kMaxTocchi + 1];
    QString m_timeStamp;
    bool m_salvata = false; // the start's records are stored under m_timeStamp
    QColor m_colore;
};
