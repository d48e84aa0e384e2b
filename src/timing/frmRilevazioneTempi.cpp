/*
 * Times one heat on the PC from a timing module polled over a serial line, or in test mode from
 * the window's own lane buttons, and stores the start with each lane's touches. Form_Load makes
 * the line through a replaceable factory and connects at once; Connect_Click opens the port,
 * writes the module's settings and starts Timer1. Each tick, or a paced poll during a wait for a
 * file, runs sonda: it reads a three-byte reply, starts the clock on the start signal and records
 * pressed lanes. Stop then Salva stores the touches under the start's stamp and points the results
 * window at it.
 */
#include "timing/frmRilevazioneTempi.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/MonotonicClock.h"
#include "platform/PacedTick.h"
#include "platform/ReadCheck.h"
#include "platform/SerialLine.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/WorkArea.h"
#include "shell/frmMain.h"
#include "timing/ModuloPc.h"
#include "timing/TimingRecords.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The status label's colour doubles as state: statoRosso compares the colour last set with kRosso,
// which only a failed port open sets.
const QColor kRosso(Qt::red);
const QColor kVerde(Qt::green);
const QColor kGiallo(Qt::yellow);

// Each hook is a function-local static, built at first use and shared by every window;
// setLineFactory replaces it and the next Form_Load calls it.
frmRilevazioneTempi::LineFactory& lineFactory()
{
    static frmRilevazioneTempi::LineFactory f = [] { return std::make_unique<SerialPortLine>(); };
    return f;
}

// Milliseconds from a monotonic count: the clock's start, the running tenths and the paced poll
// all read it, so a test clock moves all three together.
std::function<qint64()>& orologio()
{
    static std::function<qint64()> f = monotonicMs;
    return f;
}

// Read once per start, for its shown time of day and its stamp.
std::function<QDateTime()>& ora()
{
    static std::function<QDateTime()> f = [] { return QDateTime::currentDateTime(); };
    return f;
}

// Default wait of 20 ms for the module's three-byte reply; setAttesaRisposta stores any value as
// given.
int& attesaRisposta()
{
    static int ms = 20;
    return ms;
}

// A QPointer turns null when the window is deleted, which WA_DeleteOnClose does at close, so the
// next mostra builds a fresh one.
QPointer<frmRilevazioneTempi>& finestra()
{
    static QPointer<frmRilevazioneTempi> w;
    return w;
}

// An invalid colour, as the QColor() passed by cmdTest_Click, drops the style sheet and gives the
// widget back its default look.
void sfondo(QWidget* w, const QColor& c)
{
    w->setStyleSheet(c.isValid() ? QStringLiteral("background-color: %1;").arg(c.name()) : QString());
}

// The big read-only boxes for the start's time of day and the running clock.
QLineEdit* casellaGrande(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    QFont f = e->font();
    f.setPointSize(20);
    f.setBold(true);
    e->setFont(f);
    // Wide enough for the clock's text; the box's own wish for room would push the eighth lane
    // out of the main window.
    e->setFixedWidth(170);
    sfondo(e, QColor(0xC0, 0xC0, 0xC0));
    return e;
}

} // namespace

// An empty factory brings back the serial port one; a window already loaded keeps the line it
// made.
void frmRilevazioneTempi::setLineFactory(LineFactory factory)
{
    lineFactory() = factory ? std::move(factory) : [] { return std::make_unique<SerialPortLine>(); };
}

void frmRilevazioneTempi::setOrologio(std::function<qint64()> ms)
{
    // An empty function brings back monotonicMs.
    orologio() = ms ? std::move(ms) : monotonicMs;
}

void frmRilevazioneTempi::setOra(std::function<QDateTime()> f)
{
    ora() = f ? std::move(f) : [] { return QDateTime::currentDateTime(); };
}

void frmRilevazioneTempi::setAttesaRisposta(int ms)
{
    attesaRisposta() = ms;
}

frmRilevazioneTempi* frmRilevazioneTempi::aperta()
{
    return finestra().data();
}

// The first call, or one after a close, builds and loads the window here; Form_Load already tries
// to connect before the window is shown.
void frmRilevazioneTempi::mostra()
{
    if (!finestra()) {
        finestra() = new frmRilevazioneTempi();
        finestra()->Form_Load();
    }
    frmRilevazioneTempi* w = finestra();
    frmMain::instance().showChild(w);
    // The frame is set only when the main window wraps the form in an MDI sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        // Fixed border and no boxes: the window closes by "Esci". It sits low in the main window.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->setAttribute(Qt::WA_DeleteOnClose, true);
        sub->adjustSize();
        // Fixed at the size the layout asks for, so the frame cannot be dragged larger or smaller.
        sub->setFixedSize(sub->size());
        // A y of 8000 twips, divided by 15, is 533 pixels; the x stays where the main window put
        // it.
        WorkArea::place(sub, QPoint(sub->x(), 8000 / 15));
        sub->show();
    }
}

// With WA_DeleteOnClose a close destroys the window, and finestra() then reads null.
frmRilevazioneTempi::frmRilevazioneTempi()
{
    setObjectName(QStringLiteral("frmRilevazioneTempi"));
    setWindowTitle(QStringLiteral("Rilevamento tempi"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    buildControls();
}

frmRilevazioneTempi::~frmRilevazioneTempi()
{
    // The paced poll registered in Form_Load calls back into this window, so it is removed before
    // the members go.
    PacedTick::clear(Timer1);
    if (m_line && m_line->isOpen())
        m_line->close();
}

// Lane arrays are indexed 1 to kCorsie; slot 0 is never used.
void frmRilevazioneTempi::buildControls()
{
    auto bottone = [this](QPushButton*& b, const char* name, const char* caption, bool enabled = true) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setEnabled(enabled);
    };
    bottone(Connect, "Connect", "Connessione");
    Label1 = new QLabel(QStringLiteral("Porta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    portNumber = new QComboBox(this);
    portNumber->setObjectName(QStringLiteral("portNumber"));
    // Ports are offered as the numbers 1 to 30 in text; Form_Load picks "7" before connecting.
    for (int n = 1; n <= 30; ++n)
        portNumber->addItem(QString::number(n));
    StatusLabel = new QLabel(QStringLiteral("Premi connect"), this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setFrameShape(QFrame::Panel);
    StatusLabel->setFrameShadow(QFrame::Sunken);
    StatusLabel->setMinimumWidth(180);
    StatusLabel->setAutoFillBackground(true);
    bottone(cmdStart, "cmdStart", "Start", false);
    bottone(cmdStop, "cmdStop", "Stop", false);
    bottone(cmdSalva, "cmdSalva", "Salva", false);
    bottone(cmdAnnulla, "cmdAnnulla", "Annulla", false);
    bottone(cmdReset, "cmdReset", "Reset");
    bottone(cmdTest, "cmdTest", "Test");
    bottone(cmdEsci, "cmdEsci", "Esci");
    txtStart = casellaGrande(this, QStringLiteral("txtStart"));
    txtTempo = casellaGrande(this, QStringLiteral("txtTempo"));

    auto* alto = new QHBoxLayout;
    alto->addWidget(Connect);
    alto->addWidget(Label1);
    alto->addWidget(portNumber);
    alto->addWidget(StatusLabel, 1);
    alto->addSpacing(12);
    for (QPushButton* b : {cmdStart, cmdStop, cmdSalva, cmdAnnulla, cmdReset, cmdTest, cmdEsci})
        alto->addWidget(b);

    auto* corsie = new QGridLayout;
    corsie->addWidget(txtStart, 0, 0, 3, 1);
    corsie->addWidget(txtTempo, 0, 1, 3, 1);
    for (int i = 1; i <= kCorsie; ++i) {
        // Lane buttons start disabled; only test mode enables them, after Start.
        bottone(cmdCorsia[i], "cmdCorsia", "", false);
        cmdCorsia[i]->setText(QStringLiteral("Corsia %1").arg(i));
        cmdCorsia[i]->setProperty("Index", i);
        txtPin[i] = new QLineEdit(this);
        txtPin[i]->setObjectName(QStringLiteral("txtPin"));
        txtPin[i]->setProperty("Index", i);
        txtPin[i]->setAlignment(Qt::AlignCenter);
        txtPin[i]->setFixedWidth(80);
        lblVasca[i] = new QLabel(QStringLiteral("99"), this);
        lblVasca[i]->setObjectName(QStringLiteral("lblVasca"));
        lblVasca[i]->setProperty("Index", i);
        lblVasca[i]->setAlignment(Qt::AlignCenter);
        lblVasca[i]->setFrameShape(QFrame::Box);
        corsie->addWidget(cmdCorsia[i], 0, i + 1);
        corsie->addWidget(txtPin[i], 1, i + 1);
        corsie->addWidget(lblVasca[i], 2, i + 1);
        // Each button passes its own lane number to the shared handler.
        connect(cmdCorsia[i], &QPushButton::clicked, this, [this, i] { cmdCorsia_Click(i); });
    }

    auto* v = new QVBoxLayout(this);
    v->addLayout(alto);
    v->addLayout(corsie);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A poll every 100 ms, the same tenth of a second the clock shows.
    Timer1->setInterval(100);
    ReadCheck::connectOwnAction(Timer1, &QTimer::timeout, this, &frmRilevazioneTempi::tickDelTimer);
    connect(Connect, &QPushButton::clicked, this, &frmRilevazioneTempi::Connect_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmRilevazioneTempi::cmdStart_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmRilevazioneTempi::cmdStop_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmRilevazioneTempi::cmdSalva_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmRilevazioneTempi::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
    connect(cmdReset, &QPushButton::clicked, this, &frmRilevazioneTempi::cmdReset_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmRilevazioneTempi::cmdTest_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmRilevazioneTempi::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
}

void frmRilevazioneTempi::stato(const QString& text, const QColor& colour)
{
    // The colour is kept beside the text so statoRosso can test it later.
    StatusLabel->setText(text);
    m_colore = colour;
    sfondo(StatusLabel, colour);
}

bool frmRilevazioneTempi::statoRosso() const
{
    return m_colore == kRosso;
}

void frmRilevazioneTempi::Form_Load()
{
    // The line must exist before Connect_Click uses it, and the paced poll is set before the timer
    // can start.
    m_line = lineFactory()();
    m_riconnetti = false;
    // The module is polled at its pace also while an action waits for a file another program
    // holds: a touch is timed by the poll that sees it.
    PacedTick::set(
        Timer1,
        [this] {
            // The paced poll runs only while the timer runs, that is while connected or in test
            // mode, and passes true so a missed reply defers any reconnection.
            if (Timer1->isActive())
                sonda(true);
        },
        [] { return orologio()(); });
    flagConnesso = 0;
    contaConnessioni = 0;
    contaTimeOut = 0;
    modoTest = false;
    cronoAvviato = false;
    // A first open that fails leaves the timer stopped and Connect enabled, so nothing retries
    // until Connect is pressed.
    portNumber->setCurrentText(QStringLiteral("7"));
    Connect_Click();
    for (int i = 1; i <= kCorsie; ++i) {
        txtPin[i]->clear();
        ultimoTocco[i] = 0;
        conteggio[i] = 0;
        lblVasca[i]->setText(QStringLiteral("0"));
    }
    cmdStop->setEnabled(false);
    cmdSalva->setEnabled(false);
    partenzaAbilitata = true;
    // Lanes beyond the pool's are hidden, yet their pads are still read and saved.
    const bool tutte = numeroCorsie > 6;
    for (int i = 7; i <= kCorsie; ++i) {
        cmdCorsia[i]->setVisible(tutte);
        txtPin[i]->setVisible(tutte);
        lblVasca[i]->setVisible(tutte);
    }
}

void frmRilevazioneTempi::Connect_Click()
{
    // Reopening always starts from a closed line, also when it was already open.
    if (m_line->isOpen())
        m_line->close();
    // On failure the status turns red and the timer keeps whatever state it had, so a running
    // timer retries on its next tick.
    if (!m_line->open(portNumber->currentText(), QString::fromLatin1(ModuloPc::kImpostazioni))) {
        stato(QStringLiteral("porta non attiva"), kRosso);
        return;
    }
    // flagConnesso is cleared only in Form_Load: once connected, later polls keep trying to
    // reconnect.
    flagConnesso = 1;
    // The port cannot change while connected; nothing in this window enables these two again.
    Connect->setEnabled(false);
    portNumber->setEnabled(false);
    ++contaConnessioni;
    // The green text carries the counts of connections and timeouts so far.
    stato(ModuloPc::testoConnesso(contaConnessioni, contaTimeOut), kVerde);
    inizializzaModulo();
    // start() also restarts a running timer, so a reconnection resets the tick's phase.
    Timer1->start();
}

void frmRilevazioneTempi::inizializzaModulo()
{
    // The settings frames are written in the order ModuloPc gives them.
    for (const QByteArray& w : ModuloPc::impostazione())
        m_line->write(w);
}

qint64 frmRilevazioneTempi::decimiTrascorsi() const
{
    // Integer tenths of a second: 12,345 ms after the start give 123.
    return (orologio()() - inizioCrono) / 100;
}

void frmRilevazioneTempi::tickDelTimer()
{
    // Skipped when a paced poll during a wait already did this tick's work.
    if (PacedTick::dueOnTimer(Timer1))
        Timer1_Timer();
}

void frmRilevazioneTempi::Timer1_Timer()
{
    // Marked run before polling, so the paced poll does not repeat it.
    PacedTick::ran(Timer1);
    sonda(false);
}

void frmRilevazioneTempi::sonda(bool inAttesa)
{
    ModuloPc::Risposta r;
    // Test mode sends nothing: the reply stays default-made and the lane buttons supply the
    // touches.
    if (!modoTest) {
        if (!flagConnesso)
            return;
        // A reconnection that failed is tried again at every tick, so a race is not left
        // unpolled for good by one bad moment of the line. Never inside a wait for a file: it
        // waits for the timer's own tick.
        if (statoRosso() || m_riconnetti) {
            if (!inAttesa) {
                m_riconnetti = false;
                Connect_Click();
            }
            return;
        }
        m_line->write(ModuloPc::interrogazione());
        QElapsedTimer inviato;
        inviato.start();
        const int attesa = attesaRisposta();
        // Waits up to the reply time for three bytes; any other count is a timeout and turns the
        // status yellow.
        m_line->waitForBytes(3, attesa);
        if (m_line->bytesAvailable() != 3) {
            ++contaTimeOut;
            stato(ModuloPc::testoTimeOut(contaTimeOut), kGiallo);
            if (inAttesa) {
                m_riconnetti = true;
                return;
            }
            // The second wait uses only the rest of the same deadline: with 20 ms allowed and 15
            // ms spent it waits 5 ms, with 20 ms spent it only checks again.
            const qint64 resto = attesa - inviato.elapsed();
            if (resto > 0)
                m_line->waitForBytes(3, int(resto));
            if (m_line->bytesAvailable() != 3) {
                // A poll that misses twice counts two timeouts before reconnecting.
                ++contaTimeOut;
                stato(ModuloPc::testoTimeOut(contaTimeOut), kGiallo);
                Connect_Click();
                return;
            }
        }
        r = *ModuloPc::decodifica(m_line->readAll());
    }
    portaA = r.portaA;
    leggiCorsie(portaA);

    // avviaCronometro clears partenzaAbilitata, so a start signal still held on the next polls
    // does not restart the clock; only Reset or leaving test mode arms it again.
    if (!cronoAvviato && partenzaAbilitata && ModuloPc::partenza(r.portaB))
        avviaCronometro();

    // While the clock is stopped e stays 0 and txtTempo keeps its last text.
    qint64 e = 0;
    if (cronoAvviato) {
        e = decimiTrascorsi();
        txtTempo->setText(ModuloPc::testoTempo(e));
    }
    for (int i = 1; i <= kCorsie; ++i) {
        // A state of 0 is a pressed pad, shown red whether or not the clock runs. With the last
        // touch at 305 tenths the next counts from 326; as ultimoTocco starts at 0, no touch
        // counts in the first 2.0 s.
        if (statoCorsie[i] == 0) {
            coloraCorsia(i, true);
            // A pad counts again only after more than 2 s of clock since its last touch.
            if (cronoAvviato && e > ultimoTocco[i] + 20 && registraTocco(i))
                ultimoTocco[i] = e;
        } else {
            coloraCorsia(i, false);
        }
    }
}

void frmRilevazioneTempi::leggiCorsie(quint8 a)
{
    for (int i = 1; i <= kCorsie; ++i)
        statoCorsie[i] = ModuloPc::statoCorsia(a, i);
}

void frmRilevazioneTempi::coloraCorsia(int corsia, bool premuta)
{
    sfondo(txtPin[corsia], premuta ? kRosso : QColor(Qt::white));
}

// The stored time is the clock text set by the latest poll, not a fresh reading; touches are
// numbered from 1 in tempiCorsie and their count shows in lblVasca. The 41st touch on a lane
// returns false and changes nothing.
bool frmRilevazioneTempi::registraTocco(int corsia)
{
    // The touches kept per lane are bounded: later ones are ignored, the recorded ones stay.
    if (conteggio[corsia] >= kMaxTocchi)
        return false;
    const QString tempo = txtTempo->text();
    txtPin[corsia]->setText(tempo);
    ++conteggio[corsia];
    lblVasca[corsia]->setText(QString::number(conteggio[corsia]));
    tempiCorsie[corsia][conteggio[corsia]] = tempo;
    return true;
}

// Salva, Reset, Esci and Test are disabled until Stop; then Reset comes back with a save, Esci and
// Test only with a reset, so the window cannot be left or switch mode mid-race.
void frmRilevazioneTempi::avviaCronometro()
{
    cronoAvviato = true;
    partenzaAbilitata = false;
    inizioCrono = orologio()();
    // The clock runs from a monotonic count (a race may cross midnight); the start keeps its
    // date so that starts of two days are never taken for one.
    const QDateTime adesso = ora()();
    txtStart->setText(adesso.toString(QStringLiteral("HH:mm:ss")));
    m_timeStamp = adesso.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The clock may show a second again: a start of its own, never an earlier start's records.
    // A failed read here is met again by the save.
    QString libero;
    // When the lookup fails m_timeStamp keeps the clock's own stamp, and m_salvata false makes the
    // save check again.
    if (TimingRecords::unusedTimeStamp(deOrvex::Manifestazione(), m_timeStamp, &libero))
        m_timeStamp = libero;
    m_salvata = false;
    txtTempo->setText(ModuloPc::testoTempo(0));
    cmdSalva->setEnabled(false);
    cmdReset->setEnabled(false);
    cmdEsci->setEnabled(false);
    cmdTest->setEnabled(false);
    cmdStop->setEnabled(true);
}

void frmRilevazioneTempi::abilitaCorsie(bool on)
{
    for (int i = 1; i <= kCorsie; ++i)
        cmdCorsia[i]->setEnabled(on);
}

void frmRilevazioneTempi::cmdStart_Click()
{
    // cmdStart is enabled only in test mode, so a manual start is a test start; the lane buttons
    // then take the touches.
    avviaCronometro();
    cmdStart->setEnabled(false);
    if (modoTest)
        abilitaCorsie(true);
}

void frmRilevazioneTempi::cmdStop_Click()
{
    // The start stays disarmed after Stop, so no start signal begins a new race over touches not
    // yet saved; Reset arms it.
    cronoAvviato = false;
    cmdSalva->setEnabled(true);
    cmdAnnulla->setEnabled(true);
    cmdStart->setEnabled(false);
    if (modoTest)
        abilitaCorsie(false);
}

void frmRilevazioneTempi::cmdCorsia_Click(int corsia)
{
    // Button touches skip the 2-second rule and leave ultimoTocco as it was; the lane stays red
    // until a poll repaints it.
    if (!cronoAvviato)
        return;
    coloraCorsia(corsia, true);
    registraTocco(corsia);
}

void frmRilevazioneTempi::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // Only lanes whose box shows a touch are sent, each touch as its time text, lane and number
    // from 1.
    QVector<TimingRecords::Touch> tocchi;
    for (int i = 1; i <= kCorsie; ++i) {
        if (txtPin[i]->text().isEmpty())
            continue;
        for (int n = 1; n <= conteggio[i]; ++n)
            tocchi.append({tempiCorsie[i][n], i, n});
    }
    QString errore;
    // Saved again, the start replaces its own records; saved first, it takes no stamp a record
    // stored since its start holds.
    QString stamp = m_timeStamp;
    // A first save asks once more for an unused stamp and may take a new one; a later save of the
    // same start reuses m_timeStamp so recordStart replaces its records. Either failing shows the
    // error and leaves stamp and saved flag unchanged.
    if ((!m_salvata && !TimingRecords::unusedTimeStamp(deOrvex::Manifestazione(), m_timeStamp, &stamp, &errore)) ||
        !TimingRecords::recordStart(deOrvex::Manifestazione(), stamp, tocchi, &errore)) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + errore, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        return;
    }
    // Only a stored save fixes the stamp for later saves.
    m_timeStamp = stamp;
    m_salvata = true;
    cmdReset->setEnabled(true);
    cmdAnnulla->setEnabled(false);
    // The results window, when loaded, re-reads its starts and stands on the one just saved.
    if (frmRisultatiPerBatteria::isLoaded()) {
        frmRisultatiPerBatteria& h = frmRisultatiPerBatteria::instance();
        h.caricaStart();
        h.scegliStart(m_timeStamp);
    }
}

void frmRilevazioneTempi::cmdAnnulla_Click()
{
    // A yes clears everything through Reset; the touches are not saved.
    if (Dialogs::msgBox(QStringLiteral("Confermi annullamento tempi senza salvare?"), Dialogs::Buttons::YesNo,
                        Dialogs::Icon::Question, QString(), 2) == Dialogs::Answer::Yes)
        cmdReset_Click();
}

void frmRilevazioneTempi::cmdReset_Click()
{
    cronoAvviato = false;
    partenzaAbilitata = true;
    for (int i = 1; i <= kCorsie; ++i) {
        ultimoTocco[i] = 0;
        // Counts go to 0, so old entries of tempiCorsie are never read again: the save reads only
        // touches 1 to conteggio.
        conteggio[i] = 0;
        txtPin[i]->clear();
        lblVasca[i]->setText(QStringLiteral("0"));
    }
    txtTempo->clear();
    txtStart->clear();
    m_timeStamp.clear();
    m_salvata = false;
    cmdSalva->setEnabled(false);
    cmdAnnulla->setEnabled(false);
    cmdStop->setEnabled(false);
    // Armed again: "Reset" stays usable, as at load.
    cmdReset->setEnabled(true);
    cmdEsci->setEnabled(true);
    cmdTest->setEnabled(true);
    if (modoTest)
        cmdStart->setEnabled(true);
    // The counters restart, but the status text keeps the old numbers until the next connection or
    // timeout rewrites it.
    contaTimeOut = 0;
    contaConnessioni = 0;
}

void frmRilevazioneTempi::cmdTest_Click()
{
    // Entering test mode starts the timer without the line: polls then only drive the clock and
    // the colours.
    if (!modoTest) {
        modoTest = true;
        sfondo(cmdTest, kGiallo);
        cmdStart->setEnabled(true);
        Timer1->start();
        return;
    }
    // Leaving it stops the timer, re-arms the start and reconnects, which restarts the timer only
    // if the port opens.
    modoTest = false;
    sfondo(cmdTest, QColor());
    cmdStart->setEnabled(false);
    abilitaCorsie(false);
    Timer1->stop();
    partenzaAbilitata = true;
    Connect_Click();
}

void frmRilevazioneTempi::cmdEsci_Click()
{
    // The main window closes the form; closeEvent then stops polling.
    frmMain::instance().closeChild(this);
}

void frmRilevazioneTempi::closeEvent(QCloseEvent* e)
{
    // The timer stops first so no poll writes to a line being closed; the destructor closes the
    // line too if still open.
    Timer1->stop();
    if (flagConnesso == 1 && m_line && m_line->isOpen())
        m_line->close();
    e->accept();
}
