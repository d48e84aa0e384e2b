/*
 * Runs the serial dialogue with a timing console. A timer polls it, and incoming bytes are
 * filtered into a buffer, split at CR into messages, parsed by MasterProtocol and stored through
 * TimingRecords as start, reset and touch records of the open meet. The messages of one read share
 * one transaction; when its commit fails, they are rolled back and listed in the events log as not
 * stored. Two LogViews hold the raw monitor and the events log, and they reach their boxes only
 * outside a read. Form_Load creates the line the handlers use, and closeEvent closes it and clears
 * m_loaded, so the next mostra loads again.
 */
#include "timing/frmDigitechMaster.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/LogBox.h"
#include "platform/ReadCheck.h"
#include "platform/SerialLine.h"
#include "platform/TextPrinter.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "timing/Lamp.h"
#include "timing/LogView.h"
#include "timing/MasterProtocol.h"
#include "timing/TimingRecords.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {

// CR LF ends every line of both logs, and cmdStampa_Click splits the events log on it.
const QString kCrLf = QStringLiteral("\r\n");
// A rule of 45 dashes that frames the column header written under each start.
const QString kRule = QString(45, u'-');
// Bounds of the two logs: emptied beyond these many characters.
constexpr int kMaxEventi = 20000;
// Both bounds are checked only before a message is written, so a log can pass its bound by one
// message before it is emptied whole rather than trimmed.
constexpr int kMaxMonitor = 200;
// Characters that never reach a CR are line noise.
constexpr int kMaxBuffer = 4096;

// A function-local static, so the factory exists on first use; Form_Load calls it once for each
// opening of the window.
frmDigitechMaster::LineFactory& lineFactory()
{
    static frmDigitechMaster::LineFactory f = [] { return std::make_unique<SerialPortLine>(); };
    return f;
}

// The events log's word on touches stored under "00:00.00", and on a link found again.
const QString kTempiSenzaStart =
    QStringLiteral("Tempi senza partenza dall'apertura della finestra: registrati con la partenza 00:00.00, che nessun "
                   "elenco mostra; chiedere la ritrasmissione completa");
const QString kCollegamentoRipreso =
    QStringLiteral("Collegamento con il MASTER interrotto e ripristinato: i dati inviati nel frattempo arrivano solo "
                   "con la ritrasmissione completa");

// A lane or length as the events log writes it: a blank and the number, two blanks for none.
QString numero(int n)
{
    // Keeps one- and two-character columns: 4 gives " 4" and 0 or a negative number gives "  ",
    // while 12 gives " 12", one character wider.
    return n > 0 ? u' ' + QString::number(n) : QStringLiteral("  ");
}

} // namespace

// Built once, on the first call, and held through a static pointer; mostra and every caller reach
// the same window.
frmDigitechMaster& frmDigitechMaster::instance()
{
    static frmDigitechMaster* w = new frmDigitechMaster();
    return *w;
}

void frmDigitechMaster::setLineFactory(LineFactory factory)
{
    // An empty factory restores the default serial line. The change takes effect at the next
    // Form_Load, not on a line that is already open.
    lineFactory() = factory ? std::move(factory) : [] { return std::make_unique<SerialPortLine>(); };
}

void frmDigitechMaster::mostra()
{
    frmDigitechMaster& w = instance();
    // Only a closed window runs its opening steps; an open one keeps its port, logs and race
    // flags.
    if (!w.m_loaded)
        w.Form_Load();
    frmMain::instance().showChild(&w);
    // Fixed border, no maximise button.
    frmMain::fixFrame(&w, Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

frmDigitechMaster::frmDigitechMaster()
{
    setObjectName(QStringLiteral("frmDigitechMaster"));
    setWindowTitle(QStringLiteral("Digitech MASTER"));
    // Only the controls and the two LogViews are built here; no port is opened before Form_Load.
    buildControls();
    m_monitor = std::make_unique<LogView>(Text1);
    m_eventi = std::make_unique<LogView>(txtCrono);
}

frmDigitechMaster::~frmDigitechMaster() = default;

QString frmDigitechMaster::testoMonitor() const
{
    return m_monitor->text();
}

QString frmDigitechMaster::testoEventi() const
{
    return m_eventi->text();
}

void frmDigitechMaster::buildControls()
{
    fraConnessione = new QGroupBox(QStringLiteral("Connessione con il MASTER"), this);
    fraConnessione->setObjectName(QStringLiteral("fraConnessione"));
    auto list = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(fraConnessione);
        c->setObjectName(QString::fromUtf8(name));
        c->addItems(items);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return c;
    };
    cboPorta = list("cboPorta", {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"});
    cboSetting = list("cboSetting", {"1200,n,8,1", "4800,n,8,1", "9600,n,8,1", "19200,n,8,1", "57600,n,8,1"});
    cboPolling = list("cboPolling", {"1 sec", "2 sec", "3 sec", "4 sec", "5 sec"});
    cboSetting->setMinimumWidth(130);
    auto lamp = [this](Lamp*& l, const char* name) {
        l = new Lamp(fraConnessione);
        l->setObjectName(QString::fromUtf8(name));
    };
    lamp(lampPORT, "lampPORT");
    lamp(lampDSR, "lampDSR");
    lamp(lampCD, "lampCD");
    lamp(lampCTS, "lampCTS");
    lamp(lampRS232OK, "lampRS232OK");

    auto* grid = new QGridLayout(fraConnessione);
    int col = 0;
    // Each combo has its caption in row 0 and the box in row 1, with col advancing, so the lamps
    // start after a 16-pixel spacer column.
    for (auto [caption, box] : {std::pair{"Porta", cboPorta}, {"Parametri", cboSetting}, {"Polling", cboPolling}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), fraConnessione), 0, col);
        grid->addWidget(box, 1, col++);
    }
    grid->setColumnMinimumWidth(col++, 16);
    for (auto [caption, l] :
         {std::pair{"Porta", lampPORT}, {"DSR", lampDSR}, {"CD", lampCD}, {"CTS", lampCTS}, {"RX", lampRS232OK}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), fraConnessione);
        grid->addWidget(label, 0, col, Qt::AlignHCenter);
        grid->addWidget(l, 1, col++, Qt::AlignHCenter);
    }

    Text1 = makeLogBox(this, "Text1", 9);
    txtCrono = makeLogBox(this, "txtCrono", 9);
    txtCrono->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: #FFFFC0; }"));

    auto button = [this](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    };
    button(cmdCancellaMaster, "cmdCancellaMaster", QStringLiteral("Digitech MASTER"));
    button(Command1, "Command1", QString());
    Command1->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    button(cmdRitMarker, "cmdRitMarker", QStringLiteral("Ritrasmissione singola"));
    button(cmdRitrasmissione, "cmdRitrasmissione", QStringLiteral("Ritrasmissione completa"));
    button(cmdCancella, "cmdCancella", QStringLiteral("Cancella dati ricevuti"));
    button(cmdStampa, "cmdStampa", QStringLiteral("Stampa"));
    button(cmdEsci, "cmdEsci", QStringLiteral("Esci"));

    auto* top = new QHBoxLayout;
    top->addWidget(fraConnessione, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(cmdCancellaMaster);
    side->addWidget(Command1);
    top->addLayout(side);

    auto* logs = new QGridLayout;
    logs->addWidget(new QLabel(QStringLiteral("Monitor colloquio con il MASTER"), this), 0, 0);
    logs->addWidget(new QLabel(QStringLiteral("Eventi ricevuti dal  MASTER"), this), 0, 1);
    logs->addWidget(Text1, 1, 0);
    logs->addWidget(txtCrono, 1, 1);
    logs->setColumnStretch(0, 2);
    logs->setColumnStretch(1, 3);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdRitMarker, cmdRitrasmissione, cmdCancella, cmdStampa})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdEsci);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(logs, 1);
    lay->addLayout(buttons);
    // The fixed size fits the fixed frame that mostra sets.
    setFixedSize(760, 520);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    connect(cboPorta, &QComboBox::currentIndexChanged, this, &frmDigitechMaster::cboPorta_Click);
    connect(cboSetting, &QComboBox::currentIndexChanged, this, &frmDigitechMaster::cboSetting_Click);
    connect(cboPolling, &QComboBox::currentIndexChanged, this, &frmDigitechMaster::cboPolling_Click);
    ReadCheck::connectOwnAction(Timer1, &QTimer::timeout, this, &frmDigitechMaster::Timer1_Timer);
    connect(cmdRitMarker, &QPushButton::clicked, this, &frmDigitechMaster::cmdRitMarker_Click);
    connect(cmdCancella, &QPushButton::clicked, this, &frmDigitechMaster::cmdCancella_Click);
    connect(cmdRitrasmissione, &QPushButton::clicked, this, &frmDigitechMaster::cmdRitrasmissione_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &frmDigitechMaster::cmdStampa_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmDigitechMaster::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
}

void frmDigitechMaster::Form_Load()
{
    // Each opening gets a fresh line from the factory. Assigning it releases the previous one,
    // whose signals closeEvent already disconnected.
    m_line = lineFactory()();
    ReadCheck::connectOwnAction(m_line.get(), &SerialLine::readyRead, this, &frmDigitechMaster::MSComm1_OnComm);
    ReadCheck::connectOwnAction(m_line.get(), &SerialLine::linkLost, this, &frmDigitechMaster::linkLost);
    m_loaded = true;
    // The race flags start clear at each opening, so touches that come before the first start are
    // reported again in this window.
    m_riconnetti = false;
    m_bloccoDetto = false;
    m_startNonRegistrato = false;
    m_startVisto = false;
    m_senzaStartDetto = false;

    // "LOADING" makes cboPorta_Click, and cboSetting_Click through it, return while the combos are
    // set. The port then opens once, in apriPorta below, and not at each setCurrentText.
    statoEdit = QStringLiteral("LOADING");
    cboPorta->setCurrentText(QStringLiteral("COM1"));
    cboSetting->setCurrentText(QStringLiteral("19200,n,8,1"));
    cboPolling->setCurrentText(QStringLiteral("3 sec"));
    // Called explicitly because on a reopening the combo may already show "3 sec". In that case no
    // change signal fires, yet the interval must still be set.
    cboPolling_Click();
    statoEdit.clear();
    // The operator-style open: a failure shows a box and leaves m_riconnetti false, so the timer
    // does not retry it.
    apriPorta();
    aggiornaSpie();

    bufferRicezione.clear();
    m_lfAtteso = false;
    m_monitor->clear();
    // Resets and times are filed under this stamp until a start message replaces it.
    timeStampCorrente = QStringLiteral("00:00.00");
    m_eventi->clear();
    startInCorso = false;

    // The first poll goes out at once instead of one interval later.
    Timer1->start();
    inviaPolling();
}

void frmDigitechMaster::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    if (m_line) {
        // A late readyRead or linkLost from the old line no longer reaches the closed window.
        m_line->disconnect(this);
        m_line->close();
    }
    m_loaded = false;
    e->accept();
}

void frmDigitechMaster::cmdEsci_Click()
{
    frmMain::instance().closeChild(this);
}

void frmDigitechMaster::cboPorta_Click()
{
    // Skipped while Form_Load sets the combos and while the window is closed, when there may be no
    // line to reopen.
    if (statoEdit == QLatin1String("LOADING") || !m_loaded)
        return;
    apriPorta();
    aggiornaSpie();
}

void frmDigitechMaster::cboSetting_Click()
{
    // A change of parameters reopens the port exactly as a change of port does.
    cboPorta_Click();
}

void frmDigitechMaster::cboPolling_Click()
{
    // The first character of the item is its seconds: "3 sec" gives 3 × 1000 = 3000 ms. This works
    // only for single-digit items.
    Timer1->setInterval(cboPolling->currentText().left(1).toInt() * 1000);
}

void frmDigitechMaster::apriPorta(bool showError)
{
    // The operator's choice (or the opening) settles the port; only a lost link is retried.
    m_riconnetti = !showError;
    if (m_line->isOpen())
        m_line->close();
    const QString porta = cboPorta->currentText();
    if (m_line->open(porta, cboSetting->currentText())) {
        // RTS is raised after every successful open.
        m_line->setRequestToSend(true);
        m_riconnetti = false;
        return;
    }
    // Only operator-driven opens show the error; timer retries stay silent.
    if (showError)
        Dialogs::msgBox(QStringLiteral("Errore nell'apertura porta ") + porta + QStringLiteral("  - Errore = ") +
                            QString::number(m_line->errorNumber()) + QStringLiteral(", Destrizione = ") +
                            m_line->errorText(),
                        Dialogs::Buttons::OK, Dialogs::Icon::None, QStringLiteral("Errore di apertura porta"));
}

void frmDigitechMaster::linkLost()
{
    // What came of a message cut off by the loss is no message.
    bufferRicezione.clear();
    // A pending LF belonged to the lost message, and the lamps now show the port state after the
    // loss.
    m_lfAtteso = false;
    m_riconnetti = true;
    aggiornaSpie();
}

void frmDigitechMaster::Timer1_Timer()
{
    if (!m_loaded)
        return;
    // Only a lost link is retried; a port the operator failed to open stays closed.
    if (!m_line->isOpen() && m_riconnetti) {
        apriPorta(false);
        aggiornaSpie();
        // What the console sent while the link was down never arrived.
        if (m_line->isOpen())
            scriviEventi(kCollegamentoRipreso + kCrLf);
    }
    // Messages held back while another action's transaction was open.
    elaboraBuffer();
    // A poll goes out each tick, in addition to the one after each handled message.
    inviaPolling();
}

void frmDigitechMaster::inviaComando(const char* command)
{
    if (!m_line->isOpen())
        return;
    // The framed bytes are both written and echoed to the monitor as Latin-1 text.
    const QByteArray bytes = MasterProtocol::command(command);
    m_line->write(bytes);
    scriviMonitor(QString::fromLatin1(bytes));
    // RX turns red on every send and green again in chiudiMessaggio, so green means a message has
    // been closed since the last command.
    lampRS232OK->setGreen(false);
    aggiornaSpie();
}

void frmDigitechMaster::inviaPolling()
{
    inviaComando("+d");
}

void frmDigitechMaster::inviaComandoC()
{
    inviaComando("+C");
}

void frmDigitechMaster::cmdRitMarker_Click()
{
    inviaComando("+R");
}

void frmDigitechMaster::cmdRitrasmissione_Click()
{
    // Any answer but Yes, including closing the box, cancels.
    if (Dialogs::msgBox(QStringLiteral("Richiesta di ritrasmissione di TUTTA la gara dal MASTER. Confermi richiesta?"),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2) != Dialogs::Answer::Yes)
        return;
    // The full retransmission leaves no trace in the monitor and the lamps.
    if (m_line->isOpen())
        m_line->write(MasterProtocol::command("+F"));
}

void frmDigitechMaster::cmdCancella_Click()
{
    if (Dialogs::msgBox(QStringLiteral("Cancellazione di TUTTI i dati ricevuti da MASTER dall'inizio gara. Confermi "
                                       "cancellazione?"),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2) != Dialogs::Answer::Yes)
        return;
    QString error;
    // Deletes the records of the open meet; a failure shows the error text TimingRecords returns.
    if (!TimingRecords::deleteAll(deOrvex::Manifestazione(), &error))
        Dialogs::msgBox(QStringLiteral("Cancellazione non eseguita: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
}

void frmDigitechMaster::cmdStampa_Click()
{
    // "A\r\nB\r\n" splits into "A", "B" and "", and dropping the last empty item prints no blank
    // line.
    QStringList lines = m_eventi->text().split(kCrLf);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString error;
    if (!TextPrinter::print(lines, &error))
        Dialogs::msgBox(QStringLiteral("Stampa non eseguita: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
}

void frmDigitechMaster::aggiornaSpie()
{
    // states[i] belongs to lamps[i]. With the port closed, all four lamps go red.
    const bool open = m_line && m_line->isOpen();
    const bool states[] = {open && m_line->carrierDetect(), open && m_line->clearToSend(),
                           open && m_line->dataSetReady(), open};
    Lamp* lamps[] = {lampCD, lampCTS, lampDSR, lampPORT};
    for (int i = 0; i < 4; ++i) {
        lamps[i]->setGreen(states[i]);
        // Any red line lamp also turns RX red; this method never turns RX green.
        if (!states[i])
            lampRS232OK->setGreen(false);
    }
}

void frmDigitechMaster::MSComm1_OnComm()
{
    // Bytes at 0x7f and above fail the range test whether char is signed or not, so only
    // 0x20–0x7e, CR and LF are kept.
    const QByteArray bytes = m_line->readAll();
    QString in;
    in.reserve(bytes.size());
    // Only printable ASCII and the line ends belong to the protocol: the rest is line noise.
    for (char b : bytes)
        if ((b >= 0x20 && b < 0x7f) || b == '\r' || b == '\n')
            in += QLatin1Char(b);
    bufferRicezione += in;
    // One read can carry no message, a part of one, or several.
    elaboraBuffer();
}

void frmDigitechMaster::elaboraBuffer()
{
    Connection& meet = deOrvex::Manifestazione();
    // A message stopped by a file another program holds is told once, in the lock notice its
    // check gives, not at every message of the spell: again only after a message is stored.
    ReadCheck check;
    // The records of one read are committed together: one write to the disk per read.
    std::optional<Transaction> lettura;
    // While this is true, scriviEventi and scriviMonitor only append, and the flush happens once
    // at mostraLog below.
    m_inLettura = true;
    // Every complete message is handled in order, however the reads grouped the bytes.
    for (;;) {
        // Handles a CR that ended the previous read with its LF opening this one: "...\r" then
        // "\nSTART..." drops that LF. The flag is cleared even when the next character is not LF.
        if (m_lfAtteso && !bufferRicezione.isEmpty()) {
            if (bufferRicezione.front() == u'\n')
                bufferRicezione.remove(0, 1);
            m_lfAtteso = false;
        }
        // Without a CR the text is an unfinished message and waits for more bytes.
        const qsizetype cr = bufferRicezione.indexOf(u'\r');
        if (cr < 0)
            break;
        // The transaction opens only at the first complete message, so a read that ends no message
        // opens none. With no open meet, messages are handled with no transaction.
        if (!lettura) {
            // A job holding a transaction on the meet could roll a record back with its own
            // work: the message waits for the first tick after the job.
            if (meet.inTransaction())
                break;
            if (meet.isOpen())
                lettura.emplace(meet);
        }
        // The message is the text before the CR, with leading LFs stripped. The CR, and an LF
        // right after it, leave the buffer.
        messaggio = bufferRicezione.left(cr);
        while (messaggio.startsWith(u'\n'))
            messaggio.remove(0, 1);
        bufferRicezione.remove(0, cr + 1);
        // A CR at the very end leaves its LF, if any, to open the next read.
        if (bufferRicezione.isEmpty())
            m_lfAtteso = true;
        else if (bufferRicezione.front() == u'\n')
            bufferRicezione.remove(0, 1);
        // Noise glued in front of a message would hide its code: the message starts where its own
        // form does, and the noise only shows in the monitor. Messages run together are handled
        // one by one.
        const QVector<MasterProtocol::Piece> pezzi = MasterProtocol::readLine(messaggio);
        for (const MasterProtocol::Piece& pezzo : pezzi) {
            if (pezzo.what == MasterProtocol::Piece::What::Noise) {
                scriviMonitor(pezzo.text + kCrLf);
                continue;
            }
            // messaggio now holds only this piece, so the logs show each message on its own.
            messaggio = pezzo.text;
            elaboraMessaggio(pezzo);
        }
    }
    // On a failed commit every message stored in this read is listed as not stored. If the race's
    // start was among them, later touches and resets of that race are refused as well. A
    // successful read that stored something re-arms the lock notice.
    if (lettura && !lettura->commit()) {
        lettura->rollback();
        for (const QString& m : std::as_const(m_registrati))
            m_eventi->append(QStringLiteral("Dato non registrato: ") + m + kCrLf);
        if (m_startInLettura)
            m_startNonRegistrato = true;
    } else if (!m_registrati.isEmpty()) {
        m_bloccoDetto = false;
    }
    m_registrati.clear();
    m_startInLettura = false;
    // A failure seen again while the notice was already given is dismissed, so the operator is
    // told once per spell.
    if (ReadCheck::actionFailed()) {
        if (m_bloccoDetto)
            check.dismiss();
        m_bloccoDetto = true;
    }
    // For example, 4096 characters of noise without a CR are dropped whole; a buffer holding a CR
    // keeps it for the next call.
    if (bufferRicezione.size() >= kMaxBuffer && !bufferRicezione.contains(u'\r'))
        bufferRicezione.clear();
    m_inLettura = false;
    // Flushes both logs once for the whole read.
    mostraLog();
}

void frmDigitechMaster::elaboraMessaggio(const MasterProtocol::Piece& pezzo)
{
    using What = MasterProtocol::Piece::What;
    // A reset, or a line of another code, too short to be a whole message: shown, nothing stored or
    // sent. A start or a time that short is told below, so no touch is lost without a word.
    if (pezzo.what == What::Short) {
        // Short pieces still close the message: they appear in the monitor, RX turns green, and no
        // poll is sent.
        chiudiMessaggio();
        return;
    }
    if (m_eventi->size() > kMaxEventi)
        m_eventi->clear();
    if (pezzo.what == What::Unreadable) {
        scriviEventi(QStringLiteral("Dato non leggibile: ") + messaggio +
                     QStringLiteral(", chiedere la ritrasmissione") + kCrLf);
        // An unreadable start counts as a start that was seen but not stored. Touches and resets
        // are then refused until a readable start comes, and startInCorso still lets the reset
        // send "+C".
        if (pezzo.message.kind == MasterProtocol::Kind::Start) {
            // The race's start is unknown: its touches go to no earlier start.
            m_startNonRegistrato = true;
            m_startInLettura = false;
            m_startVisto = true;
            startInCorso = true;
        }
        // Measured before chiudiMessaggio clears messaggio. Only a piece of full length gets an
        // answering poll.
        const bool intero = messaggio.size() >= MasterProtocol::kMinimumLength;
        chiudiMessaggio();
        if (intero)
            inviaPolling();
        return;
    }
    Connection& meet = deOrvex::Manifestazione();
    const MasterProtocol::Message& m = pezzo.message;
    QString error;
    // Returns true so it can close an && chain; it runs, and lists the message, only after the
    // record call succeeded.
    auto registrato = [this] {
        m_registrati.append(messaggio);
        return true;
    };
    auto nonRegistrato = [&] { scriviEventi(QStringLiteral("Dato non registrato: ") + messaggio + kCrLf); };
    switch (m.kind) {
    case MasterProtocol::Kind::Start:
        timeStampCorrente = m.timeStamp;
        m_startVisto = true;
        m_senzaStartDetto = false;
        // Stored or not, this start becomes the current one. m_startInLettura marks that this
        // read's transaction holds it, so a failed commit also marks it as not stored.
        m_startNonRegistrato = !TimingRecords::recordStart(meet, m.timeStamp, {}, &error);
        m_startInLettura = !m_startNonRegistrato;
        if (!m_startNonRegistrato && registrato())
            scriviEventi(kCrLf + QStringLiteral("START                   ") + m.timeStamp + kCrLf + kRule + kCrLf +
                         QStringLiteral("Corsia   Vasca         Tempo") + kCrLf + kRule + kCrLf);
        else
            nonRegistrato();
        // Set even when the start was not stored, so the following reset still sends "+C".
        startInCorso = true;
        break;
    case MasterProtocol::Kind::Reset:
        // The reset is filed under the current start's stamp and is refused outright when that
        // start was not stored.
        if (!m_startNonRegistrato && TimingRecords::addReset(meet, timeStampCorrente, &error) && registrato())
            scriviEventi(kRule + kCrLf + QStringLiteral("RESET    ") + kCrLf);
        else
            nonRegistrato();
        chiudiMessaggio();
        // "+C" goes out only for the first reset after a start, once per race. The method returns
        // here because it has already closed the message and polled.
        if (startInCorso) {
            inviaComandoC();
            startInCorso = false;
        }
        inviaPolling();
        return;
    case MasterProtocol::Kind::Time: {
        const TimingRecords::Touch t{m.tempo, m.corsia, m.vasca};
        // A touch is refused when its race's start was not stored, and it is filed under
        // timeStampCorrente.
        if (!m_startNonRegistrato && TimingRecords::addTime(meet, timeStampCorrente, t, &error) && registrato()) {
            // Touches of a race whose start came before the window opened: stored under no start
            // any list shows.
            if (!m_startVisto && !m_senzaStartDetto) {
                // Told once, until a start arrives and clears m_senzaStartDetto.
                scriviEventi(kTempiSenzaStart + kCrLf);
                m_senzaStartDetto = true;
            }
            // The columns are two blanks, then lane, nine blanks, length, fourteen blanks and the
            // time, or eight blanks when there is no time, so rows line up under the header.
            scriviEventi(QStringLiteral("  ") + numero(t.corsia) + QString(9, u' ') + numero(t.vasca) +
                         QString(14, u' ') + (t.tempo.isEmpty() ? QString(8, u' ') : t.tempo) + kCrLf);
        } else {
            nonRegistrato();
        }
        break;
    }
    // Other codes log no event but are still closed in the monitor and answered with a poll.
    case MasterProtocol::Kind::Other:
        break;
    }
    chiudiMessaggio();
    inviaPolling();
}

void frmDigitechMaster::chiudiMessaggio()
{
    // RX goes green on every closed message, even an unreadable one.
    lampRS232OK->setGreen(true);
    if (m_monitor->size() > kMaxMonitor)
        m_monitor->clear();
    // The bound is checked before appending, so the monitor is emptied and then starts with this
    // message.
    scriviMonitor(messaggio + kCrLf);
    messaggio.clear();
}

void frmDigitechMaster::scriviEventi(const QString& lines)
{
    m_eventi->append(lines);
    mostraLog();
}

void frmDigitechMaster::scriviMonitor(const QString& text)
{
    m_monitor->append(text);
    mostraLog();
}

void frmDigitechMaster::mostraLog()
{
    // During a read the logs only accumulate; elaboraBuffer flushes them at its end.
    if (m_inLettura)
        return;
    m_monitor->flush();
    m_eventi->flush();
}
