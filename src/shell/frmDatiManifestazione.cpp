/*
 * Edits the header of a meet, either a new one or the one that is open; statoEditManifestazioni
 * holding "NUOVA" chooses the new meet. apri resets every field and colour. For the open meet,
 * impostaDaManifestazioneAperta then fills the fields from the globals, and it must run after apri
 * because apri clears them. Salva checks the fields in a fixed order, and rifiuta marks the first
 * failure with red, a beep and a status message. A valid save creates the new meet's file or
 * writes the open meet's header, opens that meet, writes the settings and says which file got the
 * data when another file is open.
 */
#include "shell/frmDatiManifestazione.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/StatusPanels.h"
#include "platform/TextCase.h"
#include "shell/FieldColours.h"
#include "shell/KeyPreview.h"
#include "shell/Durations.h"
#include "shell/Globals.h"
#include "shell/MeetHeader.h"
#include "shell/Startup.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmCalendario.h"
#include "shell/frmDirectory.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The value of statoEditManifestazioni that marks the making of a new meet.
const QString kNuova = QStringLiteral("NUOVA");

// numbers({25, 50}) gives the list items "25" and "50".
QStringList numbers(std::initializer_list<int> list)
{
    QStringList out;
    for (int i : list)
        out << QString::number(i);
    return out;
}

} // namespace

frmDatiManifestazione& frmDatiManifestazione::instance()
{
    // Made once and never deleted; every caller shares this window.
    static frmDatiManifestazione* w = new frmDatiManifestazione();
    return *w;
}

frmDatiManifestazione::frmDatiManifestazione()
{
    setObjectName(QStringLiteral("frmDatiManifestazione"));
    setWindowTitle(QStringLiteral("Dati Manifestazione"));
    // A fixed dialog with a close box and no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // build must run first, because the connections below use the widgets it makes.
    build();

    // The keys dialogKeys handles run Salva or Esci, and its result tells KeyPreview whether the
    // key was used.
    new KeyPreview(this, [this](QKeyEvent* e) { return tasto(e); });

    connect(cmdSalva, &QPushButton::clicked, this, &frmDatiManifestazione::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmDatiManifestazione::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
    connect(cmdCalendario, &QPushButton::clicked, this, &frmDatiManifestazione::cmdCalendario_Click);
    connect(cmdWorkDirectory, &QPushButton::clicked, this, &frmDatiManifestazione::cmdWorkDirectory_Click);
    // Code and place are kept in capitals.
    for (QLineEdit* box : {txtCodMan, txtLuogoMan})
        connect(box, &QLineEdit::editingFinished, this, [box] { box->setText(TextCase::capitals(box->text())); });
    // The event filter turns a click on the date box into a press of the calendar button.
    txtDataMan->installEventFilter(this);

    // Lanes, split interval and durations keep the editable colour throughout.
    colori = new FieldColours(this);
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodMan, txtNomeMan, txtDataMan, txtLuogoMan, cboVascaMan,
                                                      cboCronoMan, cboNumGareMan})
        colori->add(w);
    // Blanks alone become empty, which the save refuses by name; the code's own check follows.
    ValueKinds::attach(txtCodMan, ValueKinds::BoxKind::name(QStringLiteral("Codice"), 8, false));
    ValueKinds::attach(txtNomeMan, ValueKinds::BoxKind::name(QStringLiteral("Nome"), 50, false));
    ValueKinds::attach(txtLuogoMan, ValueKinds::BoxKind::name(QStringLiteral("Luogo"), 30, false));
    // Reports from the attached kinds look like rifiuta's, but they move the focus only when
    // asked.
    ValueKinds::setReporter(this, [this](QWidget* box, const QString& message, bool moveFocus) {
        if (moveFocus)
            box->setFocus(Qt::OtherFocusReason);
        colori->paintRed(box);
        Dialogs::beep();
        sbStato->setPanel(2, message);
    });
}

void frmDatiManifestazione::build()
{
    auto* lay = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    lay->addLayout(form);
    int row = 0;
    auto line = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        // A length of 0 leaves the box without a limit of its own.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    auto list = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
        c->addItems(items);
        return c;
    };
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };

    txtWorkDirectory = line("txtWorkDirectory", 0);
    txtWorkDirectory->setReadOnly(true);
    // Only cmdWorkDirectory changes the folder box.
    txtWorkDirectory->setFocusPolicy(Qt::NoFocus);
    cmdWorkDirectory = new QPushButton(QStringLiteral("..."), this);
    cmdWorkDirectory->setObjectName(QStringLiteral("cmdWorkDirectory"));
    cmdWorkDirectory->setFixedWidth(32);
    // The folder line spans columns 0 to 2, with its button in column 3.
    form->addWidget(txtWorkDirectory, row, 0, 1, 3);
    form->addWidget(cmdWorkDirectory, row++, 3);

    txtCodMan = line("txtCodMan", 8);
    form->addWidget(label(QStringLiteral("Codice "), txtCodMan), row, 0);
    form->addWidget(txtCodMan, row++, 1);
    txtNomeMan = line("txtNomeMan", 50);
    form->addWidget(label(QStringLiteral("Nome"), txtNomeMan), row, 0);
    form->addWidget(txtNomeMan, row++, 1, 1, 3);
    txtDataMan = line("txtDataMan", 0);
    txtDataMan->setReadOnly(true); // only the date picker fills it
    cmdCalendario = new QPushButton(QStringLiteral("..."), this);
    cmdCalendario->setObjectName(QStringLiteral("cmdCalendario"));
    cmdCalendario->setFixedWidth(32);
    form->addWidget(label(QStringLiteral("Data"), txtDataMan), row, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDataMan);
    dateRow->addWidget(cmdCalendario);
    form->addLayout(dateRow, row++, 1);
    txtLuogoMan = line("txtLuogoMan", 30);
    form->addWidget(label(QStringLiteral("Luogo"), txtLuogoMan), row, 0);
    form->addWidget(txtLuogoMan, row++, 1, 1, 3);

    cboVascaMan = list("cboVascaMan", numbers({25, 50}));
    cboNumCorsieMan = list("cboNumCorsieMan", numbers({5, 6, 8, 10}));
    form->addWidget(label(QStringLiteral("Vasca"), cboVascaMan), row, 0);
    form->addWidget(cboVascaMan, row, 1);
    form->addWidget(label(QStringLiteral("Corsie"), cboNumCorsieMan), row, 2, Qt::AlignRight);
    form->addWidget(cboNumCorsieMan, row++, 3);
    // Only the first letter of each item is saved, as the timing type.
    cboCronoMan = list("cboCronoMan", {QStringLiteral("A - Automatico"), QStringLiteral("M - Manuale")});
    form->addWidget(label(QStringLiteral("Cronometraggio"), cboCronoMan), row, 0);
    form->addWidget(cboCronoMan, row++, 1);
    cboLinguaMan = list("cboLinguaMan", numbers({50, 100}));
    form->addWidget(label(QStringLiteral("Rilevamento tempi ogni m."), cboLinguaMan), row, 0);
    form->addWidget(cboLinguaMan, row++, 1);
    cboNumGareMan = list("cboNumGareMan", numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99}));
    form->addWidget(label(QStringLiteral("Numero massimo gare per atleta"), cboNumGareMan), row, 0);
    form->addWidget(cboNumGareMan, row++, 1);
    // Columns 1 and 3 take the spare width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    lay->addWidget(Durations::buildFrame(this, cboDurata));

    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSalva);
    buttons->addWidget(cmdEsci);
    lay->addLayout(buttons);

    // Panel 2 carries the refusal messages, and apri clears both panels.
    sbStato = new StatusPanels(2, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));
    lay->addWidget(sbStato);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    // The folder line's minimum width sets how wide the fixed-size window is.
    txtWorkDirectory->setMinimumWidth(380);
}

bool frmDatiManifestazione::isNuova() const
{
    return statoEditManifestazioni == kNuova;
}

void frmDatiManifestazione::apri()
{
    // The folder shown starts from the global, and Salva writes it back.
    txtWorkDirectory->setText(dirManifestazioni.toText());
    for (QLineEdit* e : {txtCodMan, txtNomeMan, txtDataMan, txtLuogoMan})
        e->clear();
    // These are the defaults for a new meet; impostaDaManifestazioneAperta replaces them for the
    // open one.
    selectItemOrFirst(cboVascaMan, QStringLiteral("25"));
    selectItemOrFirst(cboNumCorsieMan, QStringLiteral("6"));
    selectItemOrFirst(cboCronoMan, QStringLiteral("A - Automatico"));
    selectItemOrFirst(cboLinguaMan, QStringLiteral("100"));
    selectItemOrFirst(cboNumGareMan, QStringLiteral("3"));
    const auto defaults = Durations::defaults();
    for (int i = 0; i < Durations::kCount; ++i)
        Durations::show(cboDurata[i], *defaults[i]);

    // The code is chosen once, when the meet is made.
    txtCodMan->setEnabled(isNuova());
    // The code box shows white when it cannot be edited.
    colori->paint(txtCodMan, isNuova() ? FieldColours::normalColour() : FieldColours::kWhite);
    for (QWidget* w : std::initializer_list<QWidget*>{txtNomeMan, txtDataMan, txtLuogoMan, cboVascaMan, cboNumCorsieMan,
                                                      cboCronoMan, cboLinguaMan, cboNumGareMan})
        colori->paint(w, FieldColours::normalColour());
    for (QComboBox* c : cboDurata)
        colori->paint(c, FieldColours::normalColour());
    sbStato->setPanel(1, QString());
    sbStato->setPanel(2, QString());

    // adjustSize runs first so that rect() has the final size when the window is centred on the
    // main window.
    adjustSize();
    if (frmMain::exists()) {
        const QRect r = frmMain::instance().frameGeometry();
        move(r.center() - rect().center());
    }
    (isNuova() ? txtCodMan : txtNomeMan)->setFocus(Qt::OtherFocusReason);
}

void frmDatiManifestazione::impostaDaManifestazioneAperta()
{
    txtCodMan->setText(codiceManifestazione.toText());
    // The date goes in as the global holds it, without passing through the picker.
    txtDataMan->setText(dataManifestazione.toText());
    txtLuogoMan->setText(luogoManifestazione.toText());
    txtNomeMan->setText(nomeManifestazione.toText());
    // Any timing letter other than A shows as manual.
    selectItemOrFirst(cboCronoMan, tipoCronometraggio.toText() == QLatin1String("A") ? QStringLiteral("A - Automatico")
                                                                                     : QStringLiteral("M - Manuale"));
    selectItemOrFirst(cboVascaMan, lunghezzaVasca);
    selectItemOrFirst(cboNumGareMan, maxGareAtleta.toText());
    selectItemOrFirst(cboNumCorsieMan, QString::number(numeroCorsie));
    // A lane count the list does not offer is never shown as its first item, which Salva would
    // write: the list shows none and says what the file holds until the operator chooses.
    if (!MeetHeader::isLaneCount(numeroCorsie)) {
        cboNumCorsieMan->setCurrentIndex(-1);
        // The message gives the lane count as the open meet's file stores it.
        sbStato->setPanel(2, QStringLiteral("Il file ha come numero di corsie ") +
                                 MeetHeader::storedLanes(deOrvex::Manifestazione()) +
                                 QStringLiteral(": scegliere 5, 6, 8 o 10"));
    }
    selectItemOrFirst(cboLinguaMan, intervalloPassaggi);
    // The durations come from the open meet, not from the defaults apri showed.
    const auto values = Durations::meetValues();
    for (int i = 0; i < Durations::kCount; ++i)
        Durations::show(cboDurata[i], *values[i]);
}

void frmDatiManifestazione::rifiuta(QWidget* field, const QString& message)
{
    // Used for each refusal in Salva, which returns right after, so only one field at a time is
    // marked.
    field->setFocus(Qt::OtherFocusReason);
    colori->paintRed(field);
    Dialogs::beep();
    sbStato->setPanel(2, message);
}

bool frmDatiManifestazione::tasto(QKeyEvent* e)
{
    return KeyPreview::dialogKeys(
        this, e, [this] { cmdSalva_Click(); }, [this] { cmdEsci_Click(); });
}

MeetHeaderValues frmDatiManifestazione::leggiCampi() const
{
    MeetHeaderValues v;
    v.code = txtCodMan->text();
    v.name = txtNomeMan->text();
    v.date = txtDataMan->text();
    v.place = txtLuogoMan->text();
    v.pool = cboVascaMan->currentText();
    // A list showing no item has empty text, which gives 0; Salva refuses that case before reading
    // the fields.
    v.lanes = cboNumCorsieMan->currentText().toInt();
    v.timing = cboCronoMan->currentText().left(1);
    v.splits = cboLinguaMan->currentText();
    v.events = cboNumGareMan->currentText().toInt();
    for (int i = 0; i < Durations::kCount; ++i)
        v.durations[i] = Durations::valueOfItem(cboDurata[i]->currentText()).value_or(0);
    return v;
}

void frmDatiManifestazione::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // Capitals first, also when Page Up or Page Down saves while the box has the focus.
    txtCodMan->setText(TextCase::capitals(txtCodMan->text()));
    txtLuogoMan->setText(TextCase::capitals(txtLuogoMan->text()));
    const QString folder = txtWorkDirectory->text();
    // The global takes the folder before any check, so a refused save still keeps the chosen
    // folder.
    dirManifestazioni = TextOrNumber(folder);
    const QString code = txtCodMan->text();
    // A new meet is named by its code; the open meet keeps its own file, whatever its name (a copy
    // of another meet of the same code, a name in other letters).
    const QString name = isNuova() ? MeetHeader::fileName(code) : fileManifestazione.toText();
    const QString path = folder + name;

    // The checks run in this order, and only the first one that fails is reported.
    if (code.isEmpty())
        return rifiuta(txtCodMan, QStringLiteral("Inserire codice"));
    // The code becomes part of a file name.
    if (isNuova() && !MeetHeader::isValidCode(code))
        return rifiuta(txtCodMan, QStringLiteral("Codice non valido: solo lettere, cifre, - e _"));
    // Checked only for a new meet: the file its code would name must not already be in the chosen
    // folder.
    if (isNuova() && MeetHeader::fileExists(folder, name))
        return rifiuta(txtCodMan, QStringLiteral("Codice già esistente"));
    if (txtNomeMan->text().isEmpty())
        return rifiuta(txtNomeMan, QStringLiteral("Inserire descrizione della manifestazione"));
    if (txtLuogoMan->text().isEmpty())
        return rifiuta(txtLuogoMan, QStringLiteral("Inserire luogo manifestazione"));
    // Only the date picker fills this box, so an empty date sends the operator to it.
    if (txtDataMan->text().isEmpty())
        return rifiuta(txtDataMan, QStringLiteral("Inserire data manifestazione"));
    if (cboVascaMan->currentIndex() < 0)
        return rifiuta(cboVascaMan, QStringLiteral("Inserire tipo vasca"));
    if (cboCronoMan->currentIndex() < 0)
        return rifiuta(cboCronoMan, QStringLiteral("Inserire tipo cronometraggio"));
    if (cboNumCorsieMan->currentIndex() < 0)
        return rifiuta(cboNumCorsieMan, QStringLiteral("Inserire numero corsie"));
    // Every check passed, so the last refusal message is cleared.
    sbStato->setPanel(2, QString());
    // Saving the open meet's header needs that meet to be open; requireOpenMeet returning false
    // ends the save.
    if (!isNuova() && !requireOpenMeet())
        return;

    // The file the header goes into: the new meet's, or the open meet's own wherever it lies.
    const QString written = isNuova() ? path : deOrvex::Manifestazione().dataSource();
    // The meet list reconnects when it next lists.
    deOrvex::conSelManif().close();
    // The fields are read after the capitals above are applied, so the code and the place are
    // saved in capitals.
    const MeetHeaderValues values = leggiCampi();
    QString err;
    if (isNuova()) {
        // The new file is made from QXTemplate.mdb in the program folder, with the header values;
        // err holds the reason when this fails.
        if (!MeetHeader::create(dirProgramma.toText() + QStringLiteral("QXTemplate.mdb"), path, values, &err)) {
            // A failed create leaves the window showing, with the fields as they were.
            Dialogs::msgBox(err, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
            return;
        }
        Dialogs::msgBox(QStringLiteral("Inserita manifestazione ") + code + QStringLiteral("\nCreato il file ") + path,
                        Dialogs::Buttons::OK, Dialogs::Icon::Information);
    } else if (!MeetHeader::write(deOrvex::Manifestazione(), values, &err)) {
        Dialogs::msgBox(err, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }

    // The meet is opened by its file name, and the settings file is written after that.
    Startup::apriManifestazione(name);
    Startup::salvaIni();
    diciMeetAperto(written);
    // The window hides only after a successful save; every failure above returns with it still
    // showing.
    hide();
}

void frmDatiManifestazione::diciMeetAperto(const QString& written)
{
    // After a change of meets folder the meet opened is the new folder's file of that name, if
    // any: the operator is told which file holds what he saved and which is open now.
    Connection& c = deOrvex::Manifestazione();
    // Empty when no meet is open after the save.
    const QString now = c.isOpen() ? c.dataSource() : QString();
    const auto same = [](const QString& a, const QString& b) {
        const QString ca = QFileInfo(a).canonicalFilePath();
        // canonicalFilePath is empty for a missing file, so a missing file never counts as the
        // same as another.
        return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
    };
    // Nothing is said when the saved file is the one now open.
    if (!now.isEmpty() && same(now, written))
        return;
    const QString text = QStringLiteral("Dati della manifestazione salvati nel file ") +
                         QDir::toNativeSeparators(written) + u'\n' +
                         (now.isEmpty() ? QStringLiteral("Nessuna manifestazione è aperta.")
                                        : QStringLiteral("Ora è aperta la manifestazione del file ") +
                                              QDir::toNativeSeparators(now) + u'.');
    Dialogs::msgBox(text, Dialogs::Buttons::OK, Dialogs::Icon::Information);
}

void frmDatiManifestazione::cmdEsci_Click()
{
    // Esci writes nothing, and the next apri clears whatever the fields held.
    hide();
}

void frmDatiManifestazione::cmdCalendario_Click()
{
    // An invalid date means the picker handed none back, and the box keeps its text.
    const QDate d = scegliData();
    if (!d.isValid())
        return;
    // The box shows two-digit years, unlike the ISO text the picker leaves. dataScelta is then set
    // to this shown text.
    const QString text = d.toString(QStringLiteral("dd/MM/yy"));
    dataScelta = TextOrNumber(text);
    txtDataMan->setText(text);
}

void frmDatiManifestazione::cmdWorkDirectory_Click()
{
    // scegliCartella is given the meet-file pattern QX*.mdb; an empty result leaves the folder as
    // it was.
    const QString folder = scegliCartella(QStringLiteral("QX*.mdb"));
    if (!folder.isEmpty())
        txtWorkDirectory->setText(folder);
}

bool frmDatiManifestazione::eventFilter(QObject* o, QEvent* e)
{
    // A click on the date box opens the date picker, as its button does.
    if (o == txtDataMan && e->type() == QEvent::MouseButtonRelease) {
        cmdCalendario_Click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
