/*
 * Builds the frameless picker window and fills its grid with one club's athletes, read either from
 * the meet's database or from a main registry file opened on demand. The constructor lays out the
 * widgets and ends in Form_Load, which reads the hand-over values, checks the matching option,
 * places the window and calls elencaAtleti. Each option click stores its choice in selAnagrafe and
 * re-reads the list. A double click writes the picked row back into the hand-over values and the
 * cancel button restores the code held at load; both end in chiudi, which closes the list and the
 * main registry connection before the window.
 */
#include "registry/frmSelezionaAtleta.h"

#include "platform/ListRead.h"
#include "platform/Paths.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "shell/FirstRowJoins.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The two values selAnagrafe takes; at load any value other than kManifestazione selects the main
// registry.
const QString kManifestazione = QStringLiteral("manifestazione");
const QString kPrincipale = QStringLiteral("principale");

// Twips (1/1440 inch) at the desktop's 96 dots per inch.
constexpr int twips(int t)
{
    // Integer division truncates: 5205 twips give 347 pixels and 7620 give 508.
    return t / 15;
}

} // namespace

// The list starts bound to the meet's connection; elencaAtleti rebinds it to m_principale whenever
// the main registry is chosen.
frmSelezionaAtleta::frmSelezionaAtleta(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), m_principale(QStringLiteral("AnagrafePrincipale")),
      m_rows(QString(), &deOrvex::Manifestazione())
{
    setObjectName(QStringLiteral("frmSelezionaAtleta"));
    // With delete-on-close off, the close() in chiudi hides the window without destroying the
    // object.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(twips(5205), twips(7620));

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    grdSelezionaAtleta = new QTableView(this);
    grdSelezionaAtleta->setObjectName(QStringLiteral("grdSelezionaAtleta"));
    m_model = new RecordsetModel(this);
    QVector<RecordsetModel::Column> columns;
    // The position in this list is the column index used by setColumnHidden and setColumnWidth
    // below: 0 is ID, 6 to 8 are CodSoc, Societa and AnnoTesseramento.
    for (const char* c : {"ID", "CodAtl", "Cognome", "Nome", "Sesso", "Anno", "CodSoc", "Societa", "AnnoTesseramento"})
        columns.append({QString::fromUtf8(c), QString::fromUtf8(c), {}});
    m_model->setColumns(columns);
    // The model is given m_rows itself, the same object that elencaAtleti closes and reopens on
    // every re-read.
    m_model->setRecordset(&m_rows);
    grdSelezionaAtleta->setModel(m_model);
    grdSelezionaAtleta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSelezionaAtleta->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSelezionaAtleta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSelezionaAtleta->verticalHeader()->setDefaultSectionSize(20);
    grdSelezionaAtleta->verticalHeader()->hide();
    // Code, names, sex and year are what the operator chooses by.
    for (int hidden : {0, 6, 7, 8})
        grdSelezionaAtleta->setColumnHidden(hidden, true);
    grdSelezionaAtleta->setColumnWidth(1, 65);
    grdSelezionaAtleta->setColumnWidth(2, 100);
    grdSelezionaAtleta->setColumnWidth(3, 80);
    grdSelezionaAtleta->setColumnWidth(4, 40);
    grdSelezionaAtleta->setColumnWidth(5, 40);
    // Only the row number is passed on; grdSelezionaAtleta_DblClick checks it against the list.
    connect(grdSelezionaAtleta, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { grdSelezionaAtleta_DblClick(i.row()); });

    optAnagrafeManifestazione = new QRadioButton(QStringLiteral("Anagrafe della manifestazione"), this);
    optAnagrafeManifestazione->setObjectName(QStringLiteral("optAnagrafeManifestazione"));
    optAnagrafePrincipale = new QRadioButton(QStringLiteral("Anagrafe Principale"), this);
    optAnagrafePrincipale->setObjectName(QStringLiteral("optAnagrafePrincipale"));
    lblAnagrafe = new QLabel(this);
    lblAnagrafe->setObjectName(QStringLiteral("lblAnagrafe"));
    lblAnagrafe->setWordWrap(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    connect(optAnagrafeManifestazione, &QRadioButton::clicked, this, [this] { optAnagrafeManifestazione_Click(); });
    connect(optAnagrafePrincipale, &QRadioButton::clicked, this, [this] { optAnagrafePrincipale_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    ListRead::goesOnAfterRead(cmdAnnulla);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(lblCaption);
    root->addWidget(grdSelezionaAtleta, 1);
    root->addWidget(lblAnagrafe);
    auto* bottom = new QHBoxLayout();
    auto* options = new QVBoxLayout();
    options->addWidget(optAnagrafeManifestazione);
    options->addWidget(optAnagrafePrincipale);
    bottom->addLayout(options, 1);
    bottom->addWidget(cmdAnnulla, 0, Qt::AlignBottom);
    root->addLayout(bottom);

    // Form_Load runs inside the constructor, so selCodAtl, selAnagrafe, selChiamante, selCodSoc,
    // selSesso and selSocieta must be set before the window is built.
    Form_Load();
}

frmSelezionaAtleta::~frmSelezionaAtleta()
{
    m_rows.close();
    m_principale.close();
}

QString frmSelezionaAtleta::fileAnagrafePrincipale()
{
    return Paths::resolve(Paths::join(dirAnagrafe.toText(), QStringLiteral("Anagrafe.mdb")));
}

void frmSelezionaAtleta::Form_Load()
{
    // Kept so that cancelling hands back the code exactly as the caller set it.
    m_codiceIniziale = selCodAtl.toText();
    // An empty choice defaults to the meet's registry.
    if (selAnagrafe.toText().isEmpty())
        selAnagrafe = TextOrNumber(kManifestazione);
    const bool principale = selAnagrafe.toText() != kManifestazione;
    optAnagrafeManifestazione->setChecked(!principale);
    optAnagrafePrincipale->setChecked(principale);
    // Beside the entry window on the left, beside any other caller further right.
    const int left = selChiamante.toText() == QLatin1String("Iscrizioni") ? twips(200) : twips(6000);
    // With no screen the origin stays at (0, 0). From the entry window the offset is 13 pixels
    // across, otherwise 400, and 33 down in both cases.
    QPoint origin;
    if (QScreen* s = screen())
        origin = s->availableGeometry().topLeft();
    move(origin + QPoint(left, twips(500)));
    elencaAtleti();
}

void frmSelezionaAtleta::elencaAtleti()
{
    // Closing first and hiding the label keeps an earlier list or error message from outliving the
    // new choice.
    m_rows.close();
    lblAnagrafe->clear();
    lblAnagrafe->hide();
    const bool principale = optAnagrafePrincipale->isChecked();
    // "X" means both sexes: no sex condition is added.
    const bool ambiSessi = selSesso == QLatin1String("X");
    QString sql;
    if (principale) {
        // The main registry holds athletes only: no club names to join.
        sql = QStringLiteral("SELECT Atleti.*, NULL AS Societa FROM Atleti WHERE Atleti.CodSoc = ?");
    } else {
        // A code is picked: one line per athlete code, from its first row, with the first club row
        // of its club code.
        sql = QStringLiteral("SELECT Atleti.*, Societa.Societa FROM Atleti") +
              FirstRowJoins::societa(QStringLiteral("Atleti")) + QStringLiteral(" WHERE Atleti.CodSoc = ? AND ") +
              FirstRowJoins::firstAthleteRow();
    }
    // The club code binds the first placeholder; the sex, when filtered, is appended after it,
    // matching the order of the placeholders in the text.
    QVariantList params{selCodSoc.toText()};
    if (!ambiSessi) {
        sql += QStringLiteral(" AND Atleti.Sesso = ?");
        params.append(selSesso);
    }
    sql += QStringLiteral(" ORDER BY Atleti.Cognome, Atleti.Nome");

    if (principale) {
        const QString path = fileAnagrafePrincipale();
        // The connection is closed even when the file is then missing, so a failed choice never
        // leaves the previous file open.
        m_principale.close();
        // A missing file leaves the list closed and the label naming the path that was looked for.
        if (!QFileInfo(path).isFile()) {
            lblAnagrafe->setText(QStringLiteral("Anagrafe principale non trovata: ") + path);
            lblAnagrafe->show();
        } else if (!m_principale.openFile(path) || !(m_rows.setConnection(&m_principale), m_rows.open(sql, params))) {
            lblAnagrafe->setText(QStringLiteral("Anagrafe principale non leggibile: ") + path);
            lblAnagrafe->show();
        }
    } else {
        // Rebinding is needed because a previous main-registry choice left the list on
        // m_principale.
        m_rows.setConnection(&deOrvex::Manifestazione());
        ReadCheck reads;
        reads.note(m_rows.open(sql, params), m_rows);
    }
    // The cursor is moved only when there are rows, so an empty or closed list is not moved.
    if (m_rows.recordCount() > 0)
        m_rows.moveFirst();
    lblCaption->setText(selSocieta.toText());
    // The caption is hidden when no club name was handed over.
    lblCaption->setVisible(!selSocieta.toText().isEmpty());
}

void frmSelezionaAtleta::optAnagrafeManifestazione_Click()
{
    // Stored in the hand-over value, so the next opening of the picker starts on the same
    // registry.
    selAnagrafe = TextOrNumber(kManifestazione);
    optAnagrafeManifestazione->setChecked(true);
    elencaAtleti();
}

void frmSelezionaAtleta::optAnagrafePrincipale_Click()
{
    selAnagrafe = TextOrNumber(kPrincipale);
    optAnagrafePrincipale->setChecked(true);
    elencaAtleti();
}

void frmSelezionaAtleta::grdSelezionaAtleta_DblClick(int row)
{
    // A row outside the list picks nothing and the window stays open.
    if (row < 0 || row >= m_rows.recordCount())
        return;
    selCodAtl = TextOrNumber(m_rows.valueAt(row, QStringLiteral("CodAtl")).toString());
    // Only a pick from the main registry carries names, year and sex back; a meet pick clears them
    // to empty and zero.
    if (optAnagrafePrincipale->isChecked()) {
        selAnno = qint16(m_rows.valueAt(row, QStringLiteral("Anno")).toInt());
        selCognome = TextOrNumber(m_rows.valueAt(row, QStringLiteral("Cognome")).toString());
        selNome = TextOrNumber(m_rows.valueAt(row, QStringLiteral("Nome")).toString());
        selSessoAtleta = m_rows.valueAt(row, QStringLiteral("Sesso")).toString();
    } else {
        selAnno = 0;
        selCognome = TextOrNumber(QString());
        selNome = TextOrNumber(QString());
        selSessoAtleta.clear();
    }
    chiudi();
}

void frmSelezionaAtleta::cmdAnnulla_Click()
{
    // The caller reads selCodAtl back unchanged from how it was at load.
    selCodAtl = TextOrNumber(m_codiceIniziale);
    chiudi();
}

void frmSelezionaAtleta::chiudi()
{
    // Both are closed here as well as in the destructor, because close() only hides the window.
    m_rows.close();
    m_principale.close();
    close();
}
