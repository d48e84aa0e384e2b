/*
 * Shows a full-screen, borderless board of the rows stored in the meet's Grafica table. Row 0 is a
 * header that sets the refresh pace in half-seconds, two texts and a caption mode; rows 1 to 20
 * fill ten lines per page, and the board alternates pages when row 11 has a value. A timer rereads
 * the table at that pace. Each time the window becomes active, it saves a JPEG grab of itself in
 * the startup folder and closes when flagChiusuraGrafica is set. The Esci and Minimizza labels
 * work as buttons through the event filter.
 */
#include "timing/frmGrafica.h"

#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/ReadCheck.h"
#include "platform/TextFit.h"
#include "platform/WholeFile.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace {

int px(int twips)
{
    // Uses 15 twips per pixel, so kPasso's 960 twips are 64 pixels.
    return twips / 15;
}

constexpr int kPasso = 960; // line pitch

QLabel* etichetta(QWidget* parent, const QString& name, int left, int top, int width, int height,
                  const QString& family, double size, const QColor& colour, Qt::Alignment align)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(px(left), px(top), px(width), px(height));
    // An empty family keeps the default font, as the Esci and Minimizza labels do.
    if (!family.isEmpty()) {
        QFont f(family);
        f.setPointSizeF(size);
        l->setFont(f);
    }
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAutoFillBackground(false);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A label's text shortened at a whole character to the label's width: the label itself would
// cut the last letter through.
void scriviAdattato(QLabel* l, const QString& text)
{
    l->setText(fitToWidth(text, QFontMetricsF(l->font()), l->contentsRect().width()));
}

} // namespace

frmGrafica& frmGrafica::instance()
{
    // Built once, on the first call, and shared by mostra and every caller.
    static frmGrafica* w = new frmGrafica();
    return *w;
}

QString frmGrafica::filePicture()
{
    return Paths::join(Paths::startupFolder(), QStringLiteral("FinestraGrafica.jpg"));
}

void frmGrafica::mostra()
{
    frmGrafica& w = instance();
    // Only a closed board runs Form_Load; an open one keeps its page and its pace.
    if (!w.m_loaded)
        w.Form_Load();
    w.showMaximized();
    w.raise();
    w.activateWindow();
}

frmGrafica::frmGrafica()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmGrafica"));
    setWindowTitle(QStringLiteral("Grafica"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    resize(px(19080), px(11400));

    const QString verdana = QStringLiteral("Verdana");
    lblTitolo = etichetta(this, QStringLiteral("lblTitolo"), 360, 240, 18015, 720, verdana, 42, Qt::yellow, Qt::AlignLeft);
    lblBatteria =
        etichetta(this, QStringLiteral("lblBatteria"), 15000, 960, 3615, 600, verdana, 32.25, Qt::yellow, Qt::AlignRight);
    lblCorsia = etichetta(this, QStringLiteral("lblCorsia"), 600, 1320, 4215, 480, verdana, 21.75, Qt::green, Qt::AlignLeft);
    lblCorsia->setText(QStringLiteral("Corsia"));
    // Row k sits at 1920 + k × 960 twips, so the tenth row is at 10560. The società label sits 240
    // twips lower with a smaller font, and only the first row uses Arial.
    for (int k = 0; k < 10; ++k) {
        const int top = 1920 + k * kPasso;
        const QString n = QString::number(k + 1);
        lblProgressivo[k] = etichetta(this, QStringLiteral("lblProgressivo") + n, 360, top, 975, 840, verdana, 42,
                                      Qt::white, Qt::AlignRight);
        LblCognomeNome[k] = etichetta(this, QStringLiteral("LblCognomeNome") + n, 1850, top, 8325, 840, verdana, 42,
                                      Qt::white, Qt::AlignLeft);
        lblSocieta[k] = etichetta(this, QStringLiteral("lblSocieta") + n, 10250, top + 240, 5050, 600,
                                  k == 0 ? QStringLiteral("Arial") : verdana, 27.75, Qt::white, Qt::AlignLeft);
        lblTempo[k] = etichetta(this, QStringLiteral("lblTempo") + n, 15300, top, 3360, 840, verdana, 38.25, Qt::yellow,
                                Qt::AlignRight);
    }
    lblEsci = etichetta(this, QStringLiteral("lblEsci"), 120, 11640, 375, 300, QString(), 0, Qt::white, Qt::AlignLeft);
    lblEsci->setText(QStringLiteral("Esci"));
    lblMinimizza =
        etichetta(this, QStringLiteral("lblMinimizza"), 720, 11640, 735, 300, QString(), 0, Qt::white, Qt::AlignLeft);
    lblMinimizza->setText(QStringLiteral("Minimizza"));
    lblEsci->installEventFilter(this);
    lblMinimizza->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    ReadCheck::connectOwnAction(Timer1, &QTimer::timeout, this, &frmGrafica::Timer1_Timer);
}

void frmGrafica::Form_Load()
{
    m_loaded = true;
    // m_letta stays false until a read succeeds, so Form_Activate saves no picture before then.
    m_letta = false;
    m_bloccoDetto = false;
    m_pagina = 1;
    tempoPrecedente.clear();
    Timer1->setInterval(3000);
    // Reads the table once at once, then again at each tick.
    aggiornaGrafica();
    Timer1->start();
}

void frmGrafica::aggiornaGrafica()
{
    // Rows in stored order: the header, then lines 1-20. A missing value reads as empty text.
    QList<QStringList> righe;
    // With no open meet every row reads empty, and the board still counts as read.
    if (meetIsOpen()) {
        ReadCheck check;
        Recordset r(QString(), &deOrvex::Manifestazione());
        if (!check.note(r.open(QStringLiteral("SELECT progressivo, cognomenome, societa, tempo FROM Grafica ORDER BY ID")),
                        r)) {
            // The board keeps what it showed, its page and its pace; the operator hears of the
            // lock once, not at every tick, until a refresh reads again.
            if (m_bloccoDetto)
                check.dismiss();
            m_bloccoDetto = true;
            return;
        }
        for (r.moveFirst(); !r.eof(); r.moveNext())
            righe.append({r.text(QStringLiteral("progressivo")), r.text(QStringLiteral("cognomenome")),
                          r.text(QStringLiteral("societa")), r.text(QStringLiteral("tempo"))});
    }
    m_bloccoDetto = false;
    m_letta = true;
    // A row beyond those read is four empty texts, so short tables blank the remaining lines.
    auto riga = [&](int i) { return i < righe.size() ? righe.at(i) : QStringList{{}, {}, {}, {}}; };

    const QStringList testa = riga(0);
    const int mezziSecondi = testa.at(0).toInt();
    // A header value of "4" gives 4 × 500 = 2000 ms. Empty, zero, negative or non-numeric values
    // give 3000.
    Timer1->setInterval(testa.at(0).isEmpty() || mezziSecondi <= 0 ? 3000 : 500 * mezziSecondi);
    lblTitolo->setText(testa.at(1));
    lblBatteria->setText(testa.at(2));
    // Any other mode leaves the caption as it was.
    if (testa.at(3) == u"ArrivoB")
        lblCorsia->setText(QStringLiteral("Arrivo       Corsia"));
    else if (testa.at(3) == u"ArrivoC")
        lblCorsia->setText(QStringLiteral("Arrivo"));
    else if (testa.at(3) == u"Corsia")
        lblCorsia->setText(QStringLiteral("             Corsia"));

    const QString didascalia = lblCorsia->text();
    const bool arrivo = didascalia.startsWith(u"Arr");
    // Page 2 shows rows 11 to 20.
    int linea = m_pagina == 2 ? 11 : 1;
    for (int k = 0; k < 10; ++k, ++linea) {
        const QStringList r = riga(linea);
        // An empty società moves the time left, to 11000 twips instead of 15300.
        lblTempo[k]->move(px(r.at(2).isEmpty() ? 11000 : 15300), lblTempo[k]->y());
        // In the "Arr" modes the number shows only when a line's time differs from the one before.
        // tempoPrecedente carries over between draws, so the first line is compared with the last
        // line of the previous draw.
        lblProgressivo[k]->setText(arrivo && r.at(3) != tempoPrecedente ? r.at(0) : QString());
        // The two padded captions are longer than 10 characters and show the name's first 16
        // characters. "Arrivo" and the initial "Corsia" skip the first four characters and show
        // the next 16.
        scriviAdattato(LblCognomeNome[k], didascalia.size() > 10 ? r.at(1).left(16) : r.at(1).mid(4, 16));
        scriviAdattato(lblSocieta[k], r.at(2).left(16));
        lblTempo[k]->setText(r.at(3));
        tempoPrecedente = r.at(3);
    }
    // Page 1 moves to page 2 only when row 11 has a number; page 2 always returns to page 1.
    if (m_pagina == 1)
        m_pagina = riga(11).at(0).isEmpty() ? 1 : 2;
    else
        m_pagina = 1;
}

bool frmGrafica::salvaFinestra()
{
    QByteArray dati;
    QBuffer buf(&dati);
    buf.open(QBuffer::WriteOnly);
    // The grab is encoded into memory first, so a failed encoding writes nothing.
    if (!grab().toImage().save(&buf, "JPG"))
        return false;
    // Replaced whole or not at all; a picture that cannot be written is simply skipped, the old
    // one kept.
    return WholeFile::writeFile(filePicture(), dati);
}

void frmGrafica::Form_Activate()
{
    // Ignored while the board is closed or hidden.
    if (!m_loaded || !isVisible())
        return;
    // A board that never read the meet would save an empty picture; the close is still due.
    if (m_letta)
        salvaFinestra();
    if (flagChiusuraGrafica)
        close();
}

void frmGrafica::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // m_attivazionePendente folds several activations into one deferred call. The zero-delay timer
    // runs it after the events already queued.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_attivazionePendente) {
        // The picture waits for the window to have painted.
        m_attivazionePendente = true;
        QTimer::singleShot(0, this, [this] {
            m_attivazionePendente = false;
            Form_Activate();
        });
    }
}

void frmGrafica::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        close();
}

bool frmGrafica::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == lblEsci) {
            lblEsci_Click();
            // Consuming the release stops the label from handling it further.
            return true;
        }
        if (o == lblMinimizza) {
            lblMinimizza_Click();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmGrafica::lblEsci_Click()
{
    close();
}

void frmGrafica::lblMinimizza_Click()
{
    showMinimized();
}

void frmGrafica::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    // The next mostra then runs Form_Load again, with page 1 and a fresh read.
    m_loaded = false;
    e->accept();
}
